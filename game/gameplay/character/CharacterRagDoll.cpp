/*
 * Switches a character's bones between following the animation and falling under physics.
 * SetupRagDoll gathers the bones and leaves them off; EnableRagDoll later turns them on through
 * the same SetState and raises the flag that lets Update move the blood. SetState reaches only the
 * listed bones, so the lists must be filled before death.
 */
#include "game/gameplay/character/CharacterRagDoll.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace qf {

using engine::scene::Handle;

void CharacterRagDoll::DescribeFields(engine::scene::FieldList<CharacterRagDoll>& fields) {
    fields.Add("_head", &CharacterRagDoll::_head)
        .Add("_hips", &CharacterRagDoll::_hips)
        .Add("_colliders", &CharacterRagDoll::_colliders)
        .Add("_rigidbodies", &CharacterRagDoll::_rigidbodies)
        .Add("_characterController", &CharacterRagDoll::_characterController)
        .Add("_animator", &CharacterRagDoll::_animator)
        .Add("_blood", &CharacterRagDoll::_blood);
}

void CharacterRagDoll::SetState(bool state) {
    for (const auto& collider : _colliders) {
        if (engine::physics::Collider* bone = collider.Get()) bone->SetEnabled(state);
    }
    for (const auto& body : _rigidbodies) {
        // Kinematic is the inverse of the state: a kinematic body ignores forces and gravity.
        if (engine::physics::Rigidbody* bone = body.Get()) bone->SetKinematic(!state);
    }
}

void CharacterRagDoll::EnableRagDoll(const glm::vec3& force) {
    // The capsule and the animator go off before the bones come on, or they would collide with the
    // bones and overwrite their poses.
    if (auto* controller = _characterController.Get()) controller->SetEnabled(false);
    if (auto* animator = _animator.Get()) animator->SetEnabled(false);
    SetState(true);
    // Comes after SetState, because a force on a still kinematic head would do nothing.
    if (auto* head = _head.Get()) head->AddForce(force, engine::physics::ForceMode::Force);
    _isEnabled = true;
}

void CharacterRagDoll::SetupRagDoll() {
    // Cleared first, so running the setup again does not list a bone twice.
    _colliders.clear();
    _rigidbodies.clear();
    for (auto* collider : GetGameObject().GetComponentsInChildren<engine::physics::Collider>(true)) {
        // The controller is the character's capsule, not a bone.
        if (dynamic_cast<engine::physics::CharacterController*>(collider)) continue;
        _colliders.emplace_back(collider);
    }
    for (auto* body : GetGameObject().GetComponentsInChildren<engine::physics::Rigidbody>(true))
        _rigidbodies.emplace_back(body);
    _characterController = Handle<engine::physics::CharacterController>(
        GetGameObject().GetComponentInParent<engine::physics::CharacterController>(true));
    _animator =
        Handle<engine::anim::Animator>(GetGameObject().GetComponentInParent<engine::anim::Animator>(true));
    SetState(false);
}

void CharacterRagDoll::Update() {
    if (!_isEnabled) return;
    engine::scene::Transform* blood = _blood.Get();
    const engine::scene::Transform* hips = _hips.Get();
    if (!blood || !hips) return;
    const glm::vec3 at = hips->Position();
    const glm::vec3 own = blood->Position();
    // Keeps the blood's own height: hips at (2, 0.9, 5) and blood at height 0.01 give (2, 0.01,
    // 5).
    blood->SetPosition({at.x, own.y, at.z});
}

}  // namespace qf
