#pragma once

#include "game/ads/VideoAdState.h"
#include "game/ui/toasts/IToasterMessageModel.h"

namespace qf::ToasterMessageExtensions {

inline constexpr float VideoStateToastSeconds = 1.5f;

// Why there is no video, for 1.5 s: no ads while loading or unavailable, no internet without a
// connection, nothing while one is available. Any other value throws std::out_of_range naming
// "videoAdState".
void ShowForVideoState(IToasterMessageModel& model, VideoAdState videoAdState);

}  // namespace qf::ToasterMessageExtensions
