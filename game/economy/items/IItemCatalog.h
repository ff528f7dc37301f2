#pragma once

#include <vector>

#include "game/economy/items/ItemConfig.h"
#include "game/economy/items/ItemDto.h"
#include "game/economy/items/ItemType.h"

namespace qf {

class IItemCatalog {
  public:
    virtual ~IItemCatalog() = default;

    // std::out_of_range "Item not found :<id>" for an id the catalogue does not hold.
    virtual const ItemConfig& GetItem(int id) const = 0;
    // Catalogue order; std::out_of_range "ItemType not found :<name>" for a type without entries.
    virtual const std::vector<const ItemConfig*>& GetItemsOfType(ItemType itemType) const = 0;
    // The payout of the daily free coins.
    virtual const ItemList& Coin20Dto() const = 0;
};

}  // namespace qf
