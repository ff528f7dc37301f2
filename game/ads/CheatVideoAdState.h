#pragma once

#include <optional>
#include <string_view>

#include "game/ads/VideoAdState.h"

namespace qf {

// The debug override of the ad availability: the numbers of VideoAdState, plus Default for
// "no override".
enum class CheatVideoAdState : int {
    Default = -1,
    Available = 0,
    Loading = 1,
    NotAvailable = 2,
    NoInternet = 3,
};

std::string_view ToString(CheatVideoAdState state);

// The pinned state; empty for Default, which has no counterpart.
std::optional<VideoAdState> ToVideoAdState(CheatVideoAdState state);

}  // namespace qf
