/*
 * Builds item names by joining the type name with the name of the subtype, where the type has one.
 */
#include "game/economy/items/Item.h"

#include <stdexcept>

namespace qf {

std::string ToString(CurrencyType type) {
    if (type == CurrencyType::Coins) return "Coins";
    // A currency without a name here is written as its number instead of failing.
    return std::to_string(static_cast<int>(type));
}

std::string Item::Name() const {
    switch (_itemType) {
        case ItemType::Currencies:
            return ToString(_itemType) + " " + ToString(_currencyType);
        case ItemType::DiscountedEnergy:
            return ToString(_itemType) + " " + ToString(_discountedEnergyType);
        case ItemType::Energy:
            return ToString(_itemType);
    }
    // Reached only by a number outside the enum, such as 1, because each member returns above.
    throw std::out_of_range("Item Type not set - " + std::to_string(static_cast<int>(_itemType)));
}

}  // namespace qf
