/*
 * Indexes the item entries by id and by type once, in the constructor, so that lookups need no
 * scan. Both indexes point into the stored vector and own nothing, so that vector must not grow or
 * be reordered afterwards.
 */
#include "game/economy/items/ItemCatalog.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace qf {

ItemCatalog::ItemCatalog(int nextItemId, std::vector<ItemConfig> itemsCatalog, ItemList coin20Dto)
    : _nextItemId(nextItemId), _itemsCatalog(std::move(itemsCatalog)), _20CoinDto(std::move(coin20Dto)) {
    // A missing list becomes an empty one, so Coin20Dto() can be dereferenced.
    if (!_20CoinDto) _20CoinDto = MakeItemList({});
    // Iterates by reference because the addresses are kept; a copy would leave dangling pointers.
    for (const ItemConfig& entry : _itemsCatalog) {
        if (!_itemsById.emplace(entry.Id(), &entry).second)
            throw std::invalid_argument("An item with the same id has already been added: " +
                                        std::to_string(entry.Id()));
        _itemsByType[entry.GetItem().GetItemType()].push_back(&entry);
    }
}

const ItemConfig& ItemCatalog::GetItem(int id) const {
    auto found = _itemsById.find(id);
    if (found == _itemsById.end()) throw std::out_of_range("Item not found :" + std::to_string(id));
    return *found->second;
}

const std::vector<const ItemConfig*>& ItemCatalog::GetItemsOfType(ItemType itemType) const {
    auto found = _itemsByType.find(itemType);
    // A type gets a list only with its first entry, so a returned list has at least one.
    if (found == _itemsByType.end()) throw std::out_of_range("ItemType not found :" + ToString(itemType));
    return found->second;
}

}  // namespace qf
