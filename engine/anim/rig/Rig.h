#pragma once

#include <vector>

#include "engine/anim/rig/RigConstraint.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::anim {

// A weighted group of constraints: those on its object and below it, except the ones under a Rig
// further down. A RigBuilder collects them when it builds; the weight can change any time (tweens).
class Rig : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<Rig>& fields);

    // 0..1; values outside are clamped.
    float Weight() const noexcept { return _weight; }
    void SetWeight(float weight) noexcept;

    // As of the last collection, in hierarchy order.
    const std::vector<scene::Handle<RigConstraint>>& Constraints() const noexcept { return _constraints; }
    void CollectConstraints();

  private:
    float _weight = 1;
    std::vector<scene::Handle<RigConstraint>> _constraints;
};

}  // namespace engine::anim
