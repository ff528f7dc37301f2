#pragma once

#include <memory>
#include <vector>

namespace qf {

// An item id of the catalogue and an amount: all that configurations and transactions carry.
class IItemDto {
  public:
    virtual ~IItemDto() = default;
    virtual int Id() const = 0;
    virtual int Amount() const = 0;
};

class ItemDto : public IItemDto {
  public:
    ItemDto() = default;
    ItemDto(int itemId, int amount) : _item(itemId), _amount(amount) {}
    ItemDto(const ItemDto&) = default;
    ItemDto& operator=(const ItemDto&) = default;

    int Id() const override { return _item; }
    int Amount() const override { return _amount; }

    bool operator==(const ItemDto& other) const { return _item == other._item && _amount == other._amount; }

  private:
    int _item = 0;
    int _amount = 0;
};

// The price of a coin-priced package: a currency item. Nothing more at run time.
class CurrencyItemDto : public ItemDto {
  public:
    using ItemDto::ItemDto;
};

// Item lists are shared and never changed once built: a transaction keeps the very list its
// configuration holds.
using ItemList = std::shared_ptr<const std::vector<ItemDto>>;

inline ItemList MakeItemList(std::vector<ItemDto> items) {
    return std::make_shared<const std::vector<ItemDto>>(std::move(items));
}

}  // namespace qf
