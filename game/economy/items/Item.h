#pragma once

#include <string>

#include "game/economy/CurrencyType.h"
#include "game/economy/items/ItemType.h"

namespace qf {

// What one catalogue entry is: its type and, for currencies and windows, which one.
class Item {
  public:
    Item() = default;
    Item(ItemType itemType, CurrencyType currencyType, DiscountedEnergyType discountedEnergyType)
        : _itemType(itemType), _currencyType(currencyType), _discountedEnergyType(discountedEnergyType) {}

    ItemType GetItemType() const { return _itemType; }
    CurrencyType GetCurrencyType() const { return _currencyType; }
    DiscountedEnergyType GetDiscountedEnergyType() const { return _discountedEnergyType; }

    // The display and analytics name: "Currencies Coins", "DiscountedEnergy _30min", "Energy".
    // std::out_of_range "Item Type not set - <number>" for a type that is no member.
    std::string Name() const;

  private:
    ItemType _itemType = ItemType::Currencies;
    CurrencyType _currencyType = CurrencyType::Coins;
    DiscountedEnergyType _discountedEnergyType = DiscountedEnergyType::_1min;
};

std::string ToString(CurrencyType type);

}  // namespace qf
