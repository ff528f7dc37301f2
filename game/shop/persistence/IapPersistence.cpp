/*
 * Wraps the shop's savegame record in reactive properties, so that a change is both written to the
 * record and observable. The ad-removal and daily-reward properties are built in the constructor,
 * the purchase counters on demand by Count. Only the record in memory changes here; the caller has
 * to save it, as StorePurchaseService does after a purchase.
 */
#include "game/shop/persistence/IapPersistence.h"

#include <stdexcept>

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace qf {

IapPersistence::IapPersistence(std::shared_ptr<IapSavegame> savegame,
                               std::shared_ptr<IIapCatalogue> catalogue,
                               std::shared_ptr<ITimeProvider> timeProvider,
                               std::shared_ptr<ILocalTimeZone> localTimeZone)
    : _savegame(std::move(savegame)),
      _catalogue(std::move(catalogue)),
      _timeProvider(std::move(timeProvider)),
      _localTimeZone(std::move(localTimeZone)) {
    if (!_savegame) throw std::invalid_argument("savegame");
    if (!_catalogue) throw std::invalid_argument("catalogue");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_localTimeZone) throw std::invalid_argument("localTimeZone");
    IapSavegame* record = _savegame.get();
    // The record's value seeds the property and the callback writes later values back to the
    // record.
    _noAdsEnabled = std::make_shared<ReactivePropertyWrapper<bool>>(
        record->NoAdsEnabled, [record](const bool& value) { record->NoAdsEnabled = value; });
    _noAdsView = engine::rx::ToReadOnly(_noAdsEnabled);
    _dailyRewardsCollected = std::make_shared<ReactivePropertyWrapper<int>>(
        record->DailyRewardsCollected, [record](const int& value) { record->DailyRewardsCollected = value; });
}

void IapPersistence::AddPurchasedIap(const std::string& productId) {
    const auto& byStoreId = _catalogue->IapsByStoreIdDictionary();
    const auto found = byStoreId.find(productId);
    if (found == byStoreId.end())
        throw std::out_of_range("No shop package has the store id \"" + productId + "\"");
    const auto& definition = *found->second;
    auto& count = Count(definition.Id());
    count.Set(count.Value() + 1);
    // Only ever switched on: a later package without ad removal leaves an earlier true in place.
    if (definition.RemoveAds()) _noAdsEnabled->Set(true);
}

engine::rx::ReadOnlyReactiveProperty<int> IapPersistence::GetPurchasedAmount(int iapId) {
    // Called for its side effect of filling _counts; without it, at() would throw for an id not
    // used before.
    Count(iapId);
    return engine::rx::ToReadOnly(_counts.at(iapId));
}

// Finds or creates the single property of an id, so all observers share one counter. With 2 saved
// for id 7 the property starts at 2, and a purchase sets it and the record to 3. An id without an
// entry starts at 0.
ReactivePropertyWrapper<int>& IapPersistence::Count(int iapId) {
    auto cached = _counts.find(iapId);
    if (cached != _counts.end()) return *cached->second;
    const auto saved = _savegame->PurchasedIapIdToAmount.find(iapId);
    const int initial = saved == _savegame->PurchasedIapIdToAmount.end() ? 0 : saved->second;
    IapSavegame* record = _savegame.get();
    auto property = std::make_shared<ReactivePropertyWrapper<int>>(
        initial,
        [record, iapId](const int& value) { record->PurchasedIapIdToAmount.insert_or_assign(iapId, value); });
    return *_counts.emplace(iapId, std::move(property)).first->second;
}

void IapPersistence::DailyRewardCollected() {
    _dailyRewardsCollected->Set(_dailyRewardsCollected->Value() + 1);
    // Converted before storing, because LastDailyRewardCollectedLocal returns this value unchanged
    // as local time.
    _savegame->LastDailyRewardCollected = _localTimeZone->ToLocal(_timeProvider->UtcNow());
}

}  // namespace qf
