#pragma once

#include "engine/loop/Phase.h"

namespace engine::anim {

// Where animation sits in the Update phase: after gameplay, tasks and tweens have set parameters and
// rig weights for the frame, so LateUpdate (cameras, aim presenters) reads the final pose.
namespace AnimOrder {
inline constexpr int Evaluate = loop::HandlerOrder::Tweens + 100;
}  // namespace AnimOrder

}  // namespace engine::anim
