/*
 * Builds the full set of feature records for a new game. A record added to SavegameData but not
 * assigned here would stay null and be written as JSON null.
 */
#include "game/persistence/savegame/SavegameDataFactory.h"

#include <stdexcept>

#include "game/persistence/savegame/Savegame.h"

namespace qf {

SavegameDataFactory::SavegameDataFactory(std::shared_ptr<IEnergyConfig> energyConfig)
    : _energyConfig(std::move(energyConfig)) {
    if (!_energyConfig) throw std::invalid_argument("energyConfig");
}

std::shared_ptr<SavegameData> SavegameDataFactory::Create() {
    auto data = std::make_shared<SavegameData>();
    // The one record that depends on configuration; the maximum is read on each call.
    data->Energy = EnergySavegame::Create(_energyConfig->MaxEnergy());
    data->Flags = FlagsSavegame::Create();
    data->Analytics = AnalyticsSavegame::Create();
    data->Currencies = CurrenciesSavegame::Create();
    data->Iaps = IapSavegame::Create();
    data->Interstitial = InterstitialSavegame::Create();
    return data;
}

}  // namespace qf
