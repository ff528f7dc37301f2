#pragma once

#include <memory>
#include <string>

#include "engine/time/DateTimeOffset.h"
#include "engine/time/TimeSpan.h"
#include "game/persistence/flags/FlagsSavegame.h"
#include "game/persistence/savegame/records/AnalyticsSavegame.h"
#include "game/persistence/savegame/records/CurrenciesSavegame.h"
#include "game/persistence/savegame/records/EnergySavegame.h"
#include "game/persistence/savegame/records/IapSavegame.h"
#include "game/persistence/savegame/records/InterstitialSavegame.h"

namespace qf {

// When and where the savegame was played.
struct SavegameMetadata {
    engine::time::DateTimeOffset CreatedUtc;
    engine::time::DateTimeOffset UpdatedUtc;
    std::string DeviceId;
    engine::time::TimeSpan TotalPlayTime;
};

// One record per feature. Features get these very objects and change them in place; the next
// save writes whatever they hold.
struct SavegameData {
    std::shared_ptr<CurrenciesSavegame> Currencies;
    std::shared_ptr<EnergySavegame> Energy;
    std::shared_ptr<FlagsSavegame> Flags;
    std::shared_ptr<AnalyticsSavegame> Analytics;
    std::shared_ptr<IapSavegame> Iaps;
    std::shared_ptr<InterstitialSavegame> Interstitial;
};

// The whole saved state of one player. Members are declared in the order they are written.
struct Savegame {
    std::string Id;
    int Version = 0;
    std::shared_ptr<SavegameData> Data;
    std::shared_ptr<SavegameMetadata> Metadata;
};

}  // namespace qf
