/*
 * Reads and writes the time scale of the current frame loop directly, with no copy kept here.
 */
#include "game/debug/cheats/TimeCheatContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/FrameLoop.h"

namespace qf {

float TimeCheatContainer::TimeScale() const { return engine::loop::FrameLoop::Current().TimeScale(); }

void TimeCheatContainer::SetTimeScale(float scale) {
    // This has to come before the clamp: std::max(NaN, 0.0f) returns its first argument, so the
    // NaN would get through.
    if (!std::isfinite(scale)) return;
    engine::loop::FrameLoop::Current().SetTimeScale(std::max(scale, 0.0f));
}

void TimeCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Property<float>(
        "TimeScale", [this] { return TimeScale(); }, [this](float scale) { SetTimeScale(scale); });
}

}  // namespace qf
