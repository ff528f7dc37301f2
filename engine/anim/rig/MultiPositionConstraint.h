#pragma once

#include <glm/glm.hpp>

#include "engine/anim/rig/RigConstraint.h"

namespace engine::anim {

// Moves the constrained object to the weighted mean of its sources plus an offset, blended with the
// effective weight. The offset is in the space of the object's parent, so it turns with the character.
class MultiPositionConstraint : public SourcedConstraint {
  public:
    static void DescribeFields(scene::FieldList<MultiPositionConstraint>& fields);

    scene::Transform* ConstrainedObject() const noexcept { return _constrainedObject.Get(); }
    void SetConstrainedObject(scene::Handle<scene::Transform> object) {
        _constrainedObject = std::move(object);
    }
    const glm::vec3& Offset() const noexcept { return _offset; }
    void SetOffset(const glm::vec3& offset) noexcept { _offset = offset; }

  protected:
    DrivenList Driven() const override { return {_constrainedObject.Get(), nullptr, nullptr}; }
    void Apply(float weight) override;

  private:
    scene::Handle<scene::Transform> _constrainedObject;
    glm::vec3 _offset{0.0f};
};

}  // namespace engine::anim
