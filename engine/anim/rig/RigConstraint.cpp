/*
 * Remembers the local pose of driven transforms so it can be put back, and averages weighted
 * sources into one world position for constraints that follow them. Sources and weights are
 * parallel lists; where the weight list is too short, the weight is 1.
 */
#include "engine/anim/rig/RigConstraint.h"

#include <algorithm>

namespace engine::anim {

void RigConstraint::SetWeight(float weight) noexcept { _weight = std::clamp(weight, 0.0f, 1.0f); }

void RigConstraint::RestorePose() {
    const DrivenList driven = Driven();
    for (std::size_t i = 0; i < kMaxDriven; ++i) {
        scene::Transform* transform = driven[i];
        Rest& rest = _rest[i];
        // An empty slot forgets its pose, a known transform is put back, and a new one only has
        // its pose taken, to be put back from the next call on. Scale is not kept.
        if (!transform) {
            rest.transform.Reset();
        } else if (rest.transform.Get() == transform) {
            transform->SetLocalPosition(rest.position);
            transform->SetLocalRotation(rest.rotation);
        } else {
            rest.transform = transform;
            rest.position = transform->LocalPosition();
            rest.rotation = transform->LocalRotation();
        }
    }
}

std::vector<WeightedTransform> SourcedConstraint::Sources() const {
    std::vector<WeightedTransform> sources;
    sources.reserve(_sourceObjects.size());
    for (std::size_t i = 0; i < _sourceObjects.size(); ++i)
        sources.push_back({_sourceObjects[i], i < _sourceWeights.size() ? _sourceWeights[i] : 1.0f});
    return sources;
}

void SourcedConstraint::SetSources(const std::vector<WeightedTransform>& sources) {
    _sourceObjects.clear();
    _sourceWeights.clear();
    for (const WeightedTransform& source : sources) {
        _sourceObjects.push_back(source.transform);
        _sourceWeights.push_back(source.weight);
    }
}

bool SourcedConstraint::SourcePosition(glm::vec3& position) const {
    glm::vec3 sum(0.0f);
    float total = 0;
    for (std::size_t i = 0; i < _sourceObjects.size(); ++i) {
        const scene::Transform* source = _sourceObjects[i].Get();
        const float weight = i < _sourceWeights.size() ? _sourceWeights[i] : 1.0f;
        if (!source || !(weight > 0)) continue;
        sum += weight * source->Position();
        total += weight;
    }
    // Weights need not sum to 1: sources at x 0 and 4 weighing 1 and 3 give 12 / 4 = 3. On false,
    // position is not written.
    if (!(total > 0)) return false;
    position = sum / total;
    return true;
}

}  // namespace engine::anim
