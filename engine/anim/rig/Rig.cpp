#include "engine/anim/rig/Rig.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine::anim {

void Rig::DescribeFields(scene::FieldList<Rig>& fields) { fields.Add("_weight", &Rig::_weight); }

void Rig::SetWeight(float weight) noexcept { _weight = std::clamp(weight, 0.0f, 1.0f); }

void Rig::CollectConstraints() {
    _constraints.clear();
    // Inactive ones too: a weapon shown later must not need another build.
    for (RigConstraint* constraint : GetGameObject().GetComponentsInChildren<RigConstraint>(true)) {
        if (constraint->GetGameObject().GetComponentInParent<Rig>(true) == this)
            _constraints.emplace_back(constraint);
    }
}

}  // namespace engine::anim
