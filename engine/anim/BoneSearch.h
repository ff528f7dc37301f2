#pragma once

#include <string_view>

#include "engine/scene/Transform.h"

namespace engine::anim {

// Both search the transform itself first, then its descendants depth first, in child order, and
// return null when nothing matches.

// The first whose object's name contains `text`: "Spine" finds "Spine1" when that comes first.
scene::Transform* FindTransformContaining(scene::Transform& root, std::string_view text);
// The first whose object's name is exactly `name`.
scene::Transform* FindTransformNamed(scene::Transform& root, std::string_view name);

}  // namespace engine::anim
