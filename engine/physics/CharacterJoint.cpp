/*
 * Keeps a joint component in step with the physics world. Enabling joins the world found for the
 * manager; disabling and destruction leave it. The setters store their value and call Reform,
 * which has an effect only while _world is set.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldData.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {

CharacterJoint::~CharacterJoint() {
    if (_world) _world->Leave(*this);
}

void CharacterJoint::DescribeFields(scene::FieldList<CharacterJoint>& fields) {
    fields.Add("_connectedBody", &CharacterJoint::_connectedBody)
        .Add("_anchor", &CharacterJoint::_anchor)
        .Add("_swingLimit", &CharacterJoint::_swingLimit)
        .Add("_twistLimit", &CharacterJoint::_twistLimit);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = scene::Handle<Rigidbody>(body);
    Reform();
}

void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    Reform();
}

void CharacterJoint::SetSwingLimit(float degrees) {
    _swingLimit = degrees;
    Reform();
}

void CharacterJoint::SetTwistLimit(float degrees) {
    _twistLimit = degrees;
    Reform();
}

// A state can exist without a constraint, so having joined the world is not enough.
bool CharacterJoint::IsFormed() const noexcept { return _state && _state->constraint; }

void CharacterJoint::Reform() {
    // The local copy keeps the world reachable for Join, whatever Leave does to _world. Leaving
    // first makes the joint form anew with the changed settings.
    if (PhysicsWorld* world = _world) {
        world->Leave(*this);
        world->Join(*this);
    }
}

void CharacterJoint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(Manager())) world->Join(*this);
}

void CharacterJoint::OnDisable() {
    if (_world) _world->Leave(*this);
}

void CharacterJoint::OnDestroy() {
    if (_world) _world->Leave(*this);
}

}  // namespace engine::physics
