/*
 * Declares a factory that makes a separate metadata record on each Create call and shares
 * ownership of the clock it reads the creation time from.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/savegame/ISavegameMetadataFactory.h"

namespace qf {

class SavegameMetadataFactory : public ISavegameMetadataFactory {
  public:
    using Interfaces = std::tuple<ISavegameMetadataFactory>;

    explicit SavegameMetadataFactory(std::shared_ptr<ITimeProvider> timeProvider);

    std::shared_ptr<SavegameMetadata> Create() override;

  private:
    std::shared_ptr<ITimeProvider> _timeProvider;
};

}  // namespace qf
