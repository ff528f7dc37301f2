#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::anim {

// One source of a constraint.
struct WeightedTransform {
    scene::Handle<scene::Transform> transform;
    float weight = 1;
};

}  // namespace engine::anim
