#pragma once

#include <string>

namespace qf {

enum class UiInteractionType : int {
    Close = 0,
    FiveStars = 1,
    OneToFourStars = 2,
};

namespace UiInteractionTypeExtensions {
// "close", "five_stars", "onetofour_stars"; throws std::out_of_range naming "uiInteractionType"
// for any other value.
std::string ToEventString(UiInteractionType type);
}  // namespace UiInteractionTypeExtensions

}  // namespace qf
