#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/reactive/ReactivePropertyWrapper.h"
#include "game/persistence/savegame/records/CurrenciesSavegame.h"

namespace qf {

// One live amount per currency over the savegame's currencies record; each change is written
// into the record before anyone hears of it.
class CurrenciesPersistence : public ICheatCurrenciesPersistence {
  public:
    using Interfaces = std::tuple<ICurrenciesPersistence, ICheatCurrenciesPersistence>;

    // A record without the coins entry (a damaged or hand-edited savegame) gets it back at 0,
    // with an error line, so the game keeps working.
    CurrenciesPersistence(std::shared_ptr<CurrenciesSavegame> savegame,
                          const std::shared_ptr<ILogger>& logger);

    engine::rx::ReadOnlyReactiveProperty<int> GetCurrency(CurrencyType currencyType) const override;
    void AddCurrency(int amount, CurrencyType currencyType) override;
    void SubtractCurrency(int amount, CurrencyType currencyType) override;
    void SetAmount(int amount, CurrencyType currencyType) override;

  private:
    ReactivePropertyWrapper<int>& Entry(CurrencyType currencyType) const;

    std::shared_ptr<CurrenciesSavegame> _savegame;
    std::map<CurrencyType, std::shared_ptr<ReactivePropertyWrapper<int>>> _currencies;
    std::map<CurrencyType, engine::rx::ReadOnlyReactiveProperty<int>> _views;
};

}  // namespace qf
