/*
 * Registers its three options in the constructor: an error line logged under the "Cheats" tag, a
 * choice kept in _crashCategory, and a button that crashes with whatever kind is held when
 * pressed.
 */
#include "game/debug/cheats/CrashlyticsCheatContainer.h"

#include <utility>

namespace qf {

CrashlyticsCheatContainer::CrashlyticsCheatContainer(std::shared_ptr<ILogger> logger) {
    std::shared_ptr<ILogger> cheats = logger->SetTag("Cheats");
    // The lambda owns the tagged logger, so no field has to keep it.
    AddMethod(
        "Log Error", [cheats] { cheats->Error("Crashlytics Test Error"); }, 1);
    AddProperty<engine::device::ForcedCrashCategory>(
        "_crashCategory", [this] { return _crashCategory; },
        [this](engine::device::ForcedCrashCategory category) { _crashCategory = category; }, 2);
    AddMethod(
        "Crash", [this] { engine::device::ForceCrash(_crashCategory); }, 3);
}

}  // namespace qf
