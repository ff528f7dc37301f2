#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct JointState;
}

// A ball-and-socket joint with a cone of swing and a limited twist between the Rigidbody on its
// object and the connected one: the bones of a ragdoll. It holds the two in the pose they have
// when it forms, which happens once both bodies are in the world. The twist axis runs from the
// connected body's object towards this one (along the bone).
class CharacterJoint : public scene::Component {
  public:
    ~CharacterJoint() override;

    static void DescribeFields(scene::FieldList<CharacterJoint>& fields);

    Rigidbody* ConnectedBody() const noexcept { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // In this object's local space.
    const glm::vec3& Anchor() const noexcept { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    // Degrees.
    float SwingLimit() const noexcept { return _swingLimit; }
    void SetSwingLimit(float degrees);
    float TwistLimit() const noexcept { return _twistLimit; }
    void SetTwistLimit(float degrees);

    // Both bodies are in the world and joined.
    bool IsFormed() const noexcept;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;

    void Reform();

    scene::Handle<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    float _swingLimit = 45;
    float _twistLimit = 30;

    PhysicsWorld* _world = nullptr;
    detail::JointState* _state = nullptr;
};

}  // namespace engine::physics
