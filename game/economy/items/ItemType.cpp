/*
 * Converts item and window types to their names and tells whether a raw number is a member.
 */
#include "game/economy/items/ItemType.h"

namespace qf {

std::string ToString(ItemType type) {
    switch (type) {
        case ItemType::Currencies:
            return "Currencies";
        case ItemType::DiscountedEnergy:
            return "DiscountedEnergy";
        case ItemType::Energy:
            return "Energy";
    }
    // Placed after the switch instead of in a default case, so compilers can still warn about an
    // unhandled member.
    return std::to_string(static_cast<int>(type));
}

std::string ToString(DiscountedEnergyType type) {
    switch (type) {
        case DiscountedEnergyType::_1min:
            return "_1min";
        case DiscountedEnergyType::_30min:
            return "_30min";
        case DiscountedEnergyType::_120min:
            return "_120min";
    }
    return std::to_string(static_cast<int>(type));
}

// For checking a raw number before casting it, since the cast itself accepts any int: 0, 2 and 3
// pass, 1 does not.
bool IsItemType(int value) {
    return value == static_cast<int>(ItemType::Currencies) ||
           value == static_cast<int>(ItemType::DiscountedEnergy) ||
           value == static_cast<int>(ItemType::Energy);
}

// Only the listed lengths pass, so 60 is refused although it lies between 30 and 120.
bool IsDiscountedEnergyType(int value) {
    return value == static_cast<int>(DiscountedEnergyType::_1min) ||
           value == static_cast<int>(DiscountedEnergyType::_30min) ||
           value == static_cast<int>(DiscountedEnergyType::_120min);
}

}  // namespace qf
