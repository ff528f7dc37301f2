#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/economy/CurrencyType.h"

namespace qf {

// The player's balances. Every operation on a currency the record does not hold throws
// std::runtime_error "The currency <name> not implemented.".
class ICurrenciesPersistence {
  public:
    virtual ~ICurrenciesPersistence() = default;

    // The same object on every call.
    virtual engine::rx::ReadOnlyReactiveProperty<int> GetCurrency(CurrencyType currencyType) const = 0;
    // TransactionException "Amount has to be greater than zero." for amount <= 0.
    virtual void AddCurrency(int amount, CurrencyType currencyType) = 0;
    // The same guard; no balance check, so the balance may go below zero.
    virtual void SubtractCurrency(int amount, CurrencyType currencyType) = 0;
};

class ICheatCurrenciesPersistence : public virtual ICurrenciesPersistence {
  public:
    // Any value, 0 and negatives included.
    virtual void SetAmount(int amount, CurrencyType currencyType) = 0;
};

}  // namespace qf
