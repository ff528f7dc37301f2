#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Factory.h"
#include "game/persistence/savegame/ISavegameDataFactory.h"
#include "game/persistence/savegame/ISavegameMetadataFactory.h"

namespace qf {

struct Savegame;

// Makes a new game: a fresh id, the current version, new records and metadata.
class SavegameFactory : public engine::di::IFactory<Savegame> {
  public:
    using Interfaces = std::tuple<engine::di::IFactory<Savegame>>;

    SavegameFactory(std::shared_ptr<ISavegameDataFactory> dataFactory,
                    std::shared_ptr<ISavegameMetadataFactory> metadataFactory);

    std::shared_ptr<Savegame> Create() override;

  private:
    std::shared_ptr<ISavegameDataFactory> _dataFactory;
    std::shared_ptr<ISavegameMetadataFactory> _metadataFactory;
};

}  // namespace qf
