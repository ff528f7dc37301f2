/*
 * Gives the economy tests a small item catalogue and in-memory energy models whose state a test
 * can read back. TestCatalog links the ids to item types, so a transaction written with those ids
 * can reach the models through the item processors. Both models keep reactive properties and hand
 * out read-only views of them. Neither follows time: lives and granted windows change only when a
 * method is called.
 */
#pragma once

// The catalogue and doubles the economy tests share.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/economy/energy/IDiscountedEnergyModel.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/items/ItemCatalog.h"

namespace qf::economy_testing {

// Ids of the test catalogue.
inline constexpr int kCoins = 1;
inline constexpr int kLife = 2;
inline constexpr int kWindow30 = 3;
inline constexpr int kWindow120 = 4;
// Must stay out of TestCatalog: the failure tests expect a lookup of it to throw "Item not found
// :99".
inline constexpr int kUnknownId = 99;

// Each Item takes a currency and a window kind whatever its type, so Coins and _1min in the kLife
// entry are mere fillers. The order matters: GetItemsOfType is expected to list the 30-minute
// window before the 120-minute one.
inline std::shared_ptr<ItemCatalog> TestCatalog() {
    std::vector<ItemConfig> items{
        {kCoins, Item(ItemType::Currencies, CurrencyType::Coins, DiscountedEnergyType::_1min),
         "InlineSprites/004_icon_coin"},
        {kLife, Item(ItemType::Energy, CurrencyType::Coins, DiscountedEnergyType::_1min),
         "InlineSprites/005_icon_energy"},
        {kWindow30, Item(ItemType::DiscountedEnergy, CurrencyType::Coins, DiscountedEnergyType::_30min),
         "InlineSprites/001_infinite_icon"},
        {kWindow120, Item(ItemType::DiscountedEnergy, CurrencyType::Coins, DiscountedEnergyType::_120min),
         "InlineSprites/001_infinite_icon"},
    };
    return std::make_shared<ItemCatalog>(5, std::move(items), MakeItemList({{kCoins, 20}}));
}

inline ItemList Items(std::vector<ItemDto> items) { return MakeItemList(std::move(items)); }

// Records the windows granted.
class RecordingDiscountedEnergyModel : public IDiscountedEnergyModel {
  public:
    // Only notes the length, so IsActive and SecondsLeft do not change when a window is granted.
    void AddSeconds(long long seconds) override { Granted.push_back(seconds); }
    engine::rx::ReadOnlyReactiveProperty<bool> IsActive() const override {
        return engine::rx::ToReadOnly(_active);
    }
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const override {
        return engine::rx::ToReadOnly(_secondsLeft);
    }

    std::vector<long long> Granted;

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _active =
        std::make_shared<engine::rx::ReactiveProperty<bool>>();
    std::shared_ptr<engine::rx::ReactiveProperty<double>> _secondsLeft =
        std::make_shared<engine::rx::ReactiveProperty<double>>();
};

// Lives without a clock: adds up to the cap, removes one per call and counts refused removals.
class CountingEnergyModel : public IEnergyModel {
  public:
    explicit CountingEnergyModel(int lives)
        : _lives(std::make_shared<engine::rx::ReactiveProperty<int>>(lives)) {}

    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToRefill() const override {
        return engine::rx::ToReadOnly(_secondsLeft);
    }
    engine::rx::ReadOnlyReactiveProperty<int> CurrentAmount() const override {
        return engine::rx::ToReadOnly(_lives);
    }
    int MaxEnergy() const override { return 5; }
    bool HasEnergy() const override { return _lives->Value() >= 1; }
    int LevelEnergyCost() const override { return 1; }
    // Ignores the requested amount and takes one life, so a charge of several lives needs one call
    // for each. From 2 lives, three calls give 1, 0 and then a refusal that leaves the balance at
    // 0.
    void RemoveEnergy(int) override {
        if (_lives->Value() <= 0) {
            ++Refused;
            return;
        }
        _lives->Set(_lives->Value() - 1);
    }
    // Cut to the same 5 that MaxEnergy reports: 2 + 2 gives 4, 4 + 2 gives 5. Zero and negative
    // amounts are not rejected here, so a test that expects their refusal exercises the layers
    // above.
    void AddEnergy(int amount, bool) override { _lives->Set(std::min(5, _lives->Value() + amount)); }
    bool GetEnergyFull() const override { return _lives->Value() >= 5; }
    long long GetSecondsLeftToFullRefill() const override { return 0; }

    void SetLives(int lives) { _lives->Set(lives); }
    int Refused = 0;

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _lives;
    // Never set, so SecondsLeftToRefill keeps its initial value whatever happens to the lives.
    std::shared_ptr<engine::rx::ReactiveProperty<double>> _secondsLeft =
        std::make_shared<engine::rx::ReactiveProperty<double>>();
};

}  // namespace qf::economy_testing
