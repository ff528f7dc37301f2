/*
 * Each Rigidbody call goes one of two ways: with a _state it acts on the live Bullet body, without
 * one it falls back to the stored fields and the transform. OnEnable joins the world found for the
 * component's manager; OnDisable, OnDestroy and the destructor leave it. Setters write the stored
 * field first, so values survive while there is no Bullet body. Changes of mass or kinematic mode
 * go through the world's Rebuild, while gravity and velocities are set on the body in place.
 */
#include "engine/physics/Rigidbody.h"

#include <stdexcept>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics {

using detail::ToBt;
using detail::ToGlm;

// The world may still hold this body, so it has to leave before the memory goes.
Rigidbody::~Rigidbody() {
    if (_world) _world->Leave(*this);
}

void Rigidbody::DescribeFields(scene::FieldList<Rigidbody>& fields) {
    fields.Add("_mass", &Rigidbody::_mass)
        .Add("_useGravity", &Rigidbody::_useGravity)
        .Add("_isKinematic", &Rigidbody::_isKinematic)
        .Add("_drag", &Rigidbody::_drag)
        .Add("_angularDrag", &Rigidbody::_angularDrag);
}

glm::vec3 Rigidbody::Velocity() const {
    return _state ? ToGlm(_state->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    // A kinematic body only stores the value, and SetKinematic(false) later clears it.
    if (!_state || _isKinematic) return;
    _state->body->setLinearVelocity(ToBt(velocity));
    // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
    _state->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _state ? ToGlm(_state->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    _angularVelocity = velocity;
    if (!_state || _isKinematic) return;
    _state->body->setAngularVelocity(ToBt(velocity));
    _state->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    if (!_state) {
        // Out of the world only what acts at once is kept.
        if (mode == ForceMode::Impulse) _velocity += force / _mass;
        // Force and Acceleration need a step to act over, so they are dropped here. An impulse of
        // 10 on mass 2 adds 5 to the stored velocity.
        if (mode == ForceMode::VelocityChange) _velocity += force;
        return;
    }
    btRigidBody& body = *_state->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides the force by the mass again: an acceleration of 3 on mass 2 is
            // applied as 6.
            body.applyCentralForce(ToBt(force * _mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (_isKinematic) return;
    if (!_state) {
        // The other modes are dropped, as the inertia they depend on is read from the Bullet body.
        if (mode == ForceMode::VelocityChange) _angularVelocity += torque;
        return;
    }
    btRigidBody& body = *_state->body;
    body.activate(true);
    // The world inertia tensor turns an angular acceleration into a torque.
    auto throughInertia = [&body](const glm::vec3& value) {
        // Bullet keeps the inverse inertia as a diagonal in body axes, so the value is rotated
        // into them, divided per axis and rotated back. An inverse of 0.5 turns an acceleration of
        // 3 into a torque of 6; an inverse of 0 means the axis cannot turn and yields no torque.
        const btVector3 inverse = body.getInvInertiaDiagLocal();
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * ToBt(value);
        for (int axis = 0; axis < 3; ++axis)
            local[axis] = inverse[axis] > 0 ? local[axis] / inverse[axis] : 0;
        return basis * local;
    };
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            body.applyTorque(throughInertia(torque));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque));
            break;
    }
}

void Rigidbody::SetKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    if (!isKinematic) {
        // Cleared before Rebuild, so velocities stored earlier do not carry over into the dynamic
        // body.
        _velocity = glm::vec3(0.0f);
        _angularVelocity = glm::vec3(0.0f);
    }
    if (_world) _world->Rebuild(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (!_state || _isKinematic) return;
    // Gravity is held per body in Bullet, so switching it off means giving this body a zero
    // vector.
    _state->body->setGravity(useGravity ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));
    _state->body->activate(true);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN is rejected too.
    if (!(mass > 0)) throw std::invalid_argument("A Rigidbody's mass must be positive");
    if (_mass == mass) return;
    _mass = mass;
    if (_world) _world->Rebuild(*this);
}

glm::vec3 Rigidbody::Position() const {
    return _state ? ToGlm(_state->body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

bool Rigidbody::IsSleeping() const { return _state && _state->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (_state && !_isKinematic) _state->body->activate(true);
}

void Rigidbody::OnEnable() {
    // With no world for this manager yet, the body simply stays out.
    if (PhysicsWorld* world = PhysicsWorld::Find(Manager())) world->Join(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Leave(*this);
}

void Rigidbody::OnDestroy() {
    if (_world) _world->Leave(*this);
}

}  // namespace engine::physics
