/*
 * Builds the id buttons at construction and again on each press of "Update Ids". The _ids list
 * remembers which options belong to the current set, so a refresh can take out exactly those
 * before adding new ones.
 */
#include "game/debug/cheats/InfoCheatContainer.h"

#include <utility>

#include "engine/device/Clipboard.h"
#include "engine/device/DeviceInfo.h"

namespace qf {

InfoCheatContainer::InfoCheatContainer(std::shared_ptr<IPreferencesManager> preferencesManager,
                                       std::shared_ptr<IPlatformProvider> platformProvider,
                                       std::shared_ptr<IAdjustService> adjustService)
    : _preferencesManager(std::move(preferencesManager)),
      _platformProvider(std::move(platformProvider)),
      _adjustService(std::move(adjustService)) {
    // Not recorded in _ids, so a refresh leaves this button in place.
    AddMethod(
        "Update Ids", [this] { UpdateIds(); }, 0);
    UpdateIds();
}

void InfoCheatContainer::UpdateIds() {
    // Removal comes before clear, because _ids holds the pointers that Remove needs; without it
    // each refresh would add a second set.
    for (const auto& option : _ids) Container()->Remove(option);
    _ids.clear();
    AddId("SavegameId", [preferences = _preferencesManager] { return preferences->UserId(); });
    AddId("DeviceId", [] { return engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier(); });
    AddId("FirebaseId", [preferences = _preferencesManager] { return preferences->FirebaseId(); });
    if (_platformProvider->IsMobile()) {
        // A missing Adjust id becomes empty text, so the button is still listed.
        AddId("AdjustId", [adjust = _adjustService] { return adjust->AdjustId().value_or(""); });
        AddId("AdvertisingId", [preferences = _preferencesManager] { return preferences->AdvertisingId(); });
    }
}

void InfoCheatContainer::AddId(const std::string& name, std::function<std::string()> read) {
    // The reader runs once now for the label, and a copy of it stays in the button for the press.
    _ids.push_back(AddMethod(
        name + ": " + read(), [read] { engine::device::Clipboard::SetText(read()); }, 0));
}

}  // namespace qf
