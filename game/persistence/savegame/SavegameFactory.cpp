/*
 * Assembles a new savegame in memory from a fresh id and the two injected factories; storing it is
 * left to the caller.
 */
#include "game/persistence/savegame/SavegameFactory.h"

#include <stdexcept>

#include "engine/device/Guid.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameConstants.h"

namespace qf {

SavegameFactory::SavegameFactory(std::shared_ptr<ISavegameDataFactory> dataFactory,
                                 std::shared_ptr<ISavegameMetadataFactory> metadataFactory)
    : _dataFactory(std::move(dataFactory)), _metadataFactory(std::move(metadataFactory)) {
    if (!_dataFactory) throw std::invalid_argument("dataFactory");
    if (!_metadataFactory) throw std::invalid_argument("metadataFactory");
}

std::shared_ptr<Savegame> SavegameFactory::Create() {
    auto savegame = std::make_shared<Savegame>();
    savegame->Id = engine::device::NewGuidString();
    // A new document starts at the current version, now 11, while a document read from text keeps
    // the number it carries.
    savegame->Version = SavegameConstants::SavegameVersion;
    savegame->Data = _dataFactory->Create();
    savegame->Metadata = _metadataFactory->Create();
    return savegame;
}

}  // namespace qf
