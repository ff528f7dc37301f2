/*
 * Writes analytics calls to a journal, by default a JSON-lines file stamped by the frame loop's
 * clock or, without a loop, the system's.
 */
#include "game/startup/composition/LocalAnalyticsService.h"

#include <stdexcept>
#include <utility>

#include "engine/device/DataFolder.h"
#include "engine/loop/FrameLoop.h"

namespace qf {

namespace {

// The choice is made once, when the service is built. The returned clock keeps a plain pointer to
// the loop, so that loop must outlive the journal.
engine::services::UtcClock FrameClock() {
    if (!engine::loop::FrameLoop::HasCurrent()) return engine::services::SystemUtcClock();
    engine::loop::FrameLoop* loop = &engine::loop::FrameLoop::Current();
    return [loop] { return loop->UtcNow(); };
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService()
    : LocalAnalyticsService(std::make_shared<engine::services::JsonLinesJournal>(
          engine::device::DataFolder::BackendPath() / FileName, FrameClock())) {}

LocalAnalyticsService::LocalAnalyticsService(std::shared_ptr<engine::services::IJournal> journal)
    : _journal(std::move(journal)) {
    // StartUpLoadingTime uses the journal unchecked, so null stops here.
    if (!_journal) throw std::invalid_argument("journal");
}

void LocalAnalyticsService::StartUpLoadingTime(float seconds) {
    _journal->Record(StartUpLoadingTimeCall, {{"seconds", seconds}});
}

}  // namespace qf
