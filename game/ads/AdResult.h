#pragma once

#include <string_view>

namespace qf {

// How a play ended. A rewarded ad closed before its reward is Failed.
enum class AdResult : int {
    Success = 0,
    Failed = 1,
};

std::string_view ToString(AdResult result);

}  // namespace qf
