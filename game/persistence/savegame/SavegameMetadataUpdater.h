#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ITimeProvider.h"

namespace qf {

struct SavegameMetadata;

// Keeps the live savegame's metadata current: this device, the last frame it was used in and
// the scaled time played.
class SavegameMetadataUpdater : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    SavegameMetadataUpdater(std::shared_ptr<SavegameMetadata> metadata,
                            std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IDisposer> disposer);

    void Initialize() override;

    // A frame's scaled time as play time: whole milliseconds, halves away from zero.
    static engine::time::TimeSpan FramePlayTime(float deltaTime);

  private:
    std::shared_ptr<SavegameMetadata> _metadata;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IDisposer> _disposer;
};

}  // namespace qf
