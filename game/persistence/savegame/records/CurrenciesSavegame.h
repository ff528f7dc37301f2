/*
 * Holds the player's amount of each currency and builds the new-game record.
 */
#pragma once

#include <memory>

#include "game/economy/CurrencyType.h"
#include "game/persistence/json/OrderedMap.h"

namespace qf {

// The player's balances, keyed by currency.
struct CurrenciesSavegame {
    OrderedMap<CurrencyType, int> Currencies;

    static std::shared_ptr<CurrenciesSavegame> Create() {
        auto record = std::make_shared<CurrenciesSavegame>();
        // Coins get an entry even at zero, so a new record never lacks it.
        record->Currencies.insert_or_assign(CurrencyType::Coins, 0);
        return record;
    }
};

}  // namespace qf
