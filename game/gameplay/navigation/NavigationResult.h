#pragma once

namespace qf {

// How an awaited request of the navigation agent ended.
enum class NavigationResult : int {
    Success = 0,
    Cancelled = 1,
    Stuck = 2,
    ErrorProcessingPath = 3,
};

// The request the navigation agent is working on.
enum class NavigationRequestType : int {
    None = 0,
    GoTo = 1,
    RotateTo = 2,
};

// Kept for the vocabulary; nothing reports it.
enum class NavigationError : int {
    None = 0,
};

}  // namespace qf
