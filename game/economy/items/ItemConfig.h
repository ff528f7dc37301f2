#pragma once

#include <string>
#include <utility>

#include "game/economy/items/Item.h"

namespace qf {

// One catalogue entry: its id, what it is and the icon that shows it as a reward.
class ItemConfig {
  public:
    ItemConfig(int id, Item item, std::string rewardIcon)
        : _id(id), _item(item), _rewardIcon(std::move(rewardIcon)) {}

    int Id() const { return _id; }
    const Item& GetItem() const { return _item; }
    // A sprite path, "Sheet/name".
    const std::string& RewardIcon() const { return _rewardIcon; }

  private:
    int _id;
    Item _item;
    std::string _rewardIcon;
};

}  // namespace qf
