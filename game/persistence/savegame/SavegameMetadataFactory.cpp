/*
 * Fills a new savegame's metadata from the injected clock and the current device, with no play
 * time yet; a null clock is rejected at construction, so Create uses it unchecked.
 */
#include "game/persistence/savegame/SavegameMetadataFactory.h"

#include <stdexcept>

#include "engine/device/DeviceInfo.h"
#include "game/persistence/savegame/Savegame.h"

namespace qf {

SavegameMetadataFactory::SavegameMetadataFactory(std::shared_ptr<ITimeProvider> timeProvider)
    : _timeProvider(std::move(timeProvider)) {
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
}

std::shared_ptr<SavegameMetadata> SavegameMetadataFactory::Create() {
    auto metadata = std::make_shared<SavegameMetadata>();
    // One clock reading serves both stamps, so a new record starts with CreatedUtc equal to
    // UpdatedUtc.
    const auto now = _timeProvider->UtcNow();
    metadata->CreatedUtc = now;
    metadata->UpdatedUtc = now;
    metadata->DeviceId = engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier();
    metadata->TotalPlayTime = engine::time::TimeSpan::Zero;
    return metadata;
}

}  // namespace qf
