/*
 * Binds the savegame panel presenter unconditionally and the cheat containers only where
 * QF_DEVELOPMENT_BUILD is defined. The cheat headers sit behind the same macro, so a new container
 * needs both its include and its binding inside the guards.
 */
#include "game/debug/DebugInstaller.h"

#include "game/debug/savegames/DebugSavegamePanelPresenter.h"
#include "game/foundation/container/BindingExtensions.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "game/debug/cheats/AdsCheatContainer.h"
#include "game/debug/cheats/CrashlyticsCheatContainer.h"
#include "game/debug/cheats/PreferencesCheatContainer.h"
#include "game/debug/cheats/TimeCheatContainer.h"
#include "game/debug/cheats/VibrationCheatContainer.h"
#endif

namespace qf {

void DebugInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<DebugSavegamePanelPresenter>(container);
#ifdef QF_DEVELOPMENT_BUILD
    BindCheatContainer<AdsCheatContainer>(container);
    // DevContextInstaller binds this container and the time one itself, as its scene has no root
    // context.
    BindCheatContainer<CrashlyticsCheatContainer>(container);
    BindCheatContainer<PreferencesCheatContainer>(container);
    BindCheatContainer<TimeCheatContainer>(container);
    BindCheatContainer<VibrationCheatContainer>(container);
#endif
}

}  // namespace qf
