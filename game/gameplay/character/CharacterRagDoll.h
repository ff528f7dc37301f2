#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class CharacterController;
class Collider;
class Rigidbody;
}  // namespace engine::physics

namespace qf {

// The bone bodies a character falls with. The template holds them switched off: bone colliders
// disabled, bone bodies kinematic, so they follow the animation until the death hands them to
// physics. While on, the blood decal follows the hips across the floor.
//
// Authored fields: "_head", "_hips", "_colliders", "_rigidbodies", "_characterController",
// "_animator", "_blood".
class CharacterRagDoll : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<CharacterRagDoll>& fields);

    // Bone colliders on or off; bone bodies dynamic while on.
    void SetState(bool state);
    // Takes the character from the controller and the animation to the bones, pushing the head.
    void EnableRagDoll(const glm::vec3& force);
    // Collects the bones under this object and switches them off: prepares a template. The
    // controller and the animator are the nearest ones at or above this object.
    void SetupRagDoll();

    bool IsEnabled() const noexcept { return _isEnabled; }
    const std::vector<engine::scene::Handle<engine::physics::Collider>>& Colliders() const noexcept {
        return _colliders;
    }
    const std::vector<engine::scene::Handle<engine::physics::Rigidbody>>& Rigidbodies() const noexcept {
        return _rigidbodies;
    }

  private:
    void Update() override;

    engine::scene::Handle<engine::physics::Rigidbody> _head;
    engine::scene::Handle<engine::scene::Transform> _hips;
    std::vector<engine::scene::Handle<engine::physics::Collider>> _colliders;
    std::vector<engine::scene::Handle<engine::physics::Rigidbody>> _rigidbodies;
    engine::scene::Handle<engine::physics::CharacterController> _characterController;
    engine::scene::Handle<engine::anim::Animator> _animator;
    engine::scene::Handle<engine::scene::Transform> _blood;
    bool _isEnabled = false;
};

}  // namespace qf
