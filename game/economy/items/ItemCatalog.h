#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "game/economy/items/IItemCatalog.h"

namespace qf {

// The authored catalogue (content/config/ItemCatalog.json) with its two indexes.
class ItemCatalog : public IItemCatalog {
  public:
    using Interfaces = std::tuple<IItemCatalog>;

    // std::invalid_argument naming the id when two entries share one.
    ItemCatalog(int nextItemId, std::vector<ItemConfig> itemsCatalog, ItemList coin20Dto);

    const ItemConfig& GetItem(int id) const override;
    const std::vector<const ItemConfig*>& GetItemsOfType(ItemType itemType) const override;
    const ItemList& Coin20Dto() const override { return _20CoinDto; }

    int NextItemId() const { return _nextItemId; }

  private:
    int _nextItemId;
    std::vector<ItemConfig> _itemsCatalog;
    ItemList _20CoinDto;
    std::map<int, const ItemConfig*> _itemsById;
    std::map<ItemType, std::vector<const ItemConfig*>> _itemsByType;
};

}  // namespace qf
