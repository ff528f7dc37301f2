/*
 * Maps each interaction type to a fixed event string; the switch has no default, so a number
 * outside the enum, such as 3, reaches the throw and is named in its message.
 */
#include "game/analytics/vocabulary/UiInteractionType.h"

#include <stdexcept>

namespace qf::UiInteractionTypeExtensions {

std::string ToEventString(UiInteractionType type) {
    switch (type) {
        case UiInteractionType::Close:
            return "close";
        case UiInteractionType::FiveStars:
            return "five_stars";
        case UiInteractionType::OneToFourStars:
            return "onetofour_stars";
    }
    throw std::out_of_range("uiInteractionType: " + std::to_string(static_cast<int>(type)) +
                            " is no interaction type");
}

}  // namespace qf::UiInteractionTypeExtensions
