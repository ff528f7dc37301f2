/*
 * Keeps a reactive amount for each currency found in the savegame record and writes changes back
 * to that record. The constructor builds two maps with the same keys: the writable properties that
 * the operations change, and the read-only views of them that GetCurrency hands out. Entry is the
 * shared lookup, so a currency absent from the record at construction is refused by each
 * operation.
 */
#include "game/economy/currencies/CurrenciesPersistence.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/economy/items/Item.h"
#include "game/economy/transactions/TransactionException.h"

namespace qf {

namespace {

void RequirePositive(int amount) {
    if (amount <= 0) throw TransactionException(kAmountNotPositive);
}

// Balances stay within 32 bits: a sum beyond them stops at the end of the range instead of
// wrapping round to the other sign.
int Clamped(long long value) {
    // Adding 100 to 2147483600 gives 2147483700, which is stored as 2147483647.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

CurrenciesPersistence::CurrenciesPersistence(std::shared_ptr<CurrenciesSavegame> savegame,
                                             const std::shared_ptr<ILogger>& logger)
    : _savegame(std::move(savegame)) {
    if (!_savegame) throw std::invalid_argument("savegame");
    if (!logger) throw std::invalid_argument("logger");
    // Must come before the loop below, which makes properties only for entries already in the
    // record.
    if (!_savegame->Currencies.contains(CurrencyType::Coins)) {
        logger->SetTag("CurrenciesPersistence")
            ->Error("The savegame holds no coins entry", "The coins start again at 0.");
        _savegame->Currencies.insert_or_assign(CurrencyType::Coins, 0);
    }
    for (const auto& [type, amount] : _savegame->Currencies) {
        const CurrencyType key = type;
        auto record = _savegame;
        // The write-back holds the record and the key by value, since it outlives this loop.
        auto property = std::make_shared<ReactivePropertyWrapper<int>>(
            amount, [record, key](const int& value) { record->Currencies.insert_or_assign(key, value); });
        // The view is made first because the next line moves the property away.
        _views.emplace(key, engine::rx::ToReadOnly(property));
        _currencies.emplace(key, std::move(property));
    }
}

ReactivePropertyWrapper<int>& CurrenciesPersistence::Entry(CurrencyType currencyType) const {
    auto found = _currencies.find(currencyType);
    if (found == _currencies.end())
        throw std::runtime_error("The currency " + ToString(currencyType) + " not implemented.");
    return *found->second;
}

engine::rx::ReadOnlyReactiveProperty<int> CurrenciesPersistence::GetCurrency(
    CurrencyType currencyType) const {
    // Called for its exception: without it an unknown currency would surface as the out_of_range
    // of at().
    Entry(currencyType);
    return _views.at(currencyType);
}

void CurrenciesPersistence::AddCurrency(int amount, CurrencyType currencyType) {
    RequirePositive(amount);
    auto& entry = Entry(currencyType);
    // Widened before the addition, as an int sum could overflow before Clamped sees it.
    entry.Set(Clamped(static_cast<long long>(entry.Value()) + amount));
}

void CurrenciesPersistence::SubtractCurrency(int amount, CurrencyType currencyType) {
    RequirePositive(amount);
    auto& entry = Entry(currencyType);
    entry.Set(Clamped(static_cast<long long>(entry.Value()) - amount));
}

void CurrenciesPersistence::SetAmount(int amount, CurrencyType currencyType) {
    Entry(currencyType).Set(amount);
}

}  // namespace qf
