#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf::TweenUtilityExtensions {

// Each component eased on its own from `from` to `to` at `lifetimePercentage` (0..1).
glm::vec3 EasedValue(const glm::vec3& from, const glm::vec3& to, float lifetimePercentage,
                     engine::tween::Ease easeType);

// Kills the tween when the scope ends, if it is still active then; returns the tween.
engine::tween::TweenPtr AddTo(engine::tween::TweenPtr tween, IDisposer& disposer);

}  // namespace qf::TweenUtilityExtensions
