/*
 * Subscribes to the frame update and, on each frame, stamps the shared metadata record with the
 * frame's time and adds the frame's duration to its play time. Nothing is tracked until Initialize
 * runs, and the subscription is handed to the disposer.
 */
#include "game/persistence/savegame/SavegameMetadataUpdater.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/device/DeviceInfo.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/persistence/savegame/Savegame.h"

namespace qf {

using engine::time::TimeSpan;

SavegameMetadataUpdater::SavegameMetadataUpdater(std::shared_ptr<SavegameMetadata> metadata,
                                                 std::shared_ptr<ITimeProvider> timeProvider,
                                                 std::shared_ptr<IDisposer> disposer)
    : _metadata(std::move(metadata)), _timeProvider(std::move(timeProvider)), _disposer(std::move(disposer)) {
    if (!_metadata) throw std::invalid_argument("metadata");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_disposer) throw std::invalid_argument("disposer");
}

void SavegameMetadataUpdater::Initialize() {
    _metadata->DeviceId = engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier();
    // The handler captures the record rather than this object, so it stays valid even if the
    // updater is destroyed first.
    AddTo(_timeProvider->OnUpdate()->Subscribe([metadata = _metadata](const TimeData& timeData) {
        metadata->UpdatedUtc = timeData.UtcNow;
        // A loaded play time is outside input: saturate rather than throw inside the frame.
        const std::int64_t add = FramePlayTime(timeData.DeltaTime).Ticks();
        const std::int64_t total = metadata->TotalPlayTime.Ticks();
        // The room left is tested before adding, because signed overflow is undefined behaviour.
        metadata->TotalPlayTime = add > 0 && total > std::numeric_limits<std::int64_t>::max() - add
                                      ? TimeSpan::MaxValue
                                      : TimeSpan::FromTicks(total + add);
    }),
          _disposer);
}

TimeSpan SavegameMetadataUpdater::FramePlayTime(float deltaTime) {
    const double milliseconds = std::round(static_cast<double>(deltaTime) * 1000.0);
    // The negated test also catches NaN. For example, 0.0166 s becomes 16.6 and rounds to 17 ms,
    // while 0.0004 s rounds to 0 and adds nothing.
    if (!(milliseconds > 0.0)) return TimeSpan::Zero;
    constexpr double maxMilliseconds =
        static_cast<double>(std::numeric_limits<std::int64_t>::max() / TimeSpan::TicksPerMillisecond);
    // This must precede the cast, which is undefined for a double outside the integer's range;
    // infinity ends here too.
    if (milliseconds >= maxMilliseconds) return TimeSpan::MaxValue;
    return TimeSpan::FromTicks(static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

}  // namespace qf
