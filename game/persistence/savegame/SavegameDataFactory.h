/*
 * Declares the factory for a new game's feature records, which holds on to the energy
 * configuration that the energy record is created from.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/economy/IEnergyConfig.h"
#include "game/persistence/savegame/ISavegameDataFactory.h"

namespace qf {

class SavegameDataFactory : public ISavegameDataFactory {
  public:
    using Interfaces = std::tuple<ISavegameDataFactory>;

    explicit SavegameDataFactory(std::shared_ptr<IEnergyConfig> energyConfig);

    std::shared_ptr<SavegameData> Create() override;

  private:
    std::shared_ptr<IEnergyConfig> _energyConfig;
};

}  // namespace qf
