/*
 * Holds what the player has bought, been offered and collected in the shop, and builds the
 * new-game record for it. Both maps start empty, so a package or offer gets an entry only once
 * something is recorded for it.
 */
#pragma once

#include <memory>

#include "engine/time/DateTimeOffset.h"
#include "game/persistence/json/OrderedMap.h"
#include "game/persistence/savegame/records/ProgressionOfferState.h"

namespace qf {

// One started progression offer.
struct ProgressionOfferSavegame {
    ProgressionOfferState State = ProgressionOfferState::Undiscovered;
    engine::time::DateTimeOffset StartTime;

    // Defaulted, so a field added to this struct takes part in the comparison without further
    // edits.
    bool operator==(const ProgressionOfferSavegame&) const = default;
};

// The shop's bookkeeping: purchases per package, offers, ad removal and the daily reward.
struct IapSavegame {
    OrderedMap<int, int> PurchasedIapIdToAmount;
    OrderedMap<int, ProgressionOfferSavegame> ProgressionOffers;
    bool NoAdsEnabled = false;
    int LastSessionToShowInterstitialOffer = 0;
    engine::time::DateTimeOffset LastDailyRewardCollected;
    int DailyRewardsCollected = 0;

    static std::shared_ptr<IapSavegame> Create() {
        auto record = std::make_shared<IapSavegame>();
        record->NoAdsEnabled = false;
        record->LastSessionToShowInterstitialOffer = 0;
        // The minimum date lies before any real collection, so a new game does not look as if a
        // reward had just been taken.
        record->LastDailyRewardCollected = engine::time::DateTimeOffset::MinValue;
        record->DailyRewardsCollected = 0;
        return record;
    }
};

}  // namespace qf
