#pragma once

namespace qf {

// Saved as its number.
enum class ProgressionOfferState : int {
    Undiscovered = 0,
    InProgress = 1,
    Finished = 2,
};

}  // namespace qf
