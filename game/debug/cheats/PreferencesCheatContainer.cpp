/*
 * Empties the shared preference store from one button, asking for no confirmation and keeping no
 * copy here.
 */
#include "game/debug/cheats/PreferencesCheatContainer.h"

#include "engine/device/PreferenceStore.h"

namespace qf {

void PreferencesCheatContainer::ClearPreferences() {
    engine::device::PreferenceStore::Instance().DeleteAll();
}

void PreferencesCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Method("ClearPreferences", [this] { ClearPreferences(); });
}

}  // namespace qf
