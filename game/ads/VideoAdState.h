#pragma once

#include <string_view>

namespace qf {

// How available a full-screen ad is, as buttons show it.
enum class VideoAdState : int {
    Available = 0,
    Loading = 1,
    NotAvailable = 2,
    NoInternet = 3,
};

std::string_view ToString(VideoAdState state);

}  // namespace qf
