#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/rig/WeightedTransform.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::anim {

class RigBuilder;

// A runtime constraint laid over the animated pose. A Rig groups constraints; a RigBuilder applies
// its layers' rigs in order after the motions, each constraint with weight × its rig's weight.
// Only enabled constraints on active objects are applied.
class RigConstraint : public scene::Component {
  public:
    // 0..1; values outside are clamped.
    float Weight() const noexcept { return _weight; }
    void SetWeight(float weight) noexcept;

  protected:
    friend class RigBuilder;

    static constexpr std::size_t kMaxDriven = 3;
    using DrivenList = std::array<scene::Transform*, kMaxDriven>;

    // The transforms it writes, null-padded.
    virtual DrivenList Driven() const = 0;
    // `weight` is the effective weight, above 0 and at most 1.
    virtual void Apply(float weight) = 0;

    template <class T>
    static void DescribeWeight(scene::FieldList<T>& fields) {
        fields.Add("_weight", &RigConstraint::_weight);
    }

  private:
    // Puts the driven transforms back to the local pose they had when the rig first met them, so
    // each frame blends from the motion's pose (or the authored one) and not from the last result.
    void RestorePose();

    struct Rest {
        scene::Handle<scene::Transform> transform;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };

    float _weight = 1;
    std::array<Rest, kMaxDriven> _rest;
};

// A constraint with a weighted list of source transforms, authored as "_sourceObjects" with
// "_sourceWeights" beside them (a missing weight is 1).
class SourcedConstraint : public RigConstraint {
  public:
    // A copy: change it and hand it back with SetSources.
    std::vector<WeightedTransform> Sources() const;
    void SetSources(const std::vector<WeightedTransform>& sources);

  protected:
    template <class T>
    static void DescribeSources(scene::FieldList<T>& fields) {
        fields.Add("_sourceObjects", &SourcedConstraint::_sourceObjects)
            .Add("_sourceWeights", &SourcedConstraint::_sourceWeights);
    }

    // The weighted mean of the live sources' world positions; false when no live source weighs anything.
    bool SourcePosition(glm::vec3& position) const;

  private:
    std::vector<scene::Handle<scene::Transform>> _sourceObjects;
    std::vector<float> _sourceWeights;
};

}  // namespace engine::anim
