/*
 * Registers the savegame classes, the save scheduler and the cloud save with the container, each
 * as a single instance behind its interfaces. SavegameService is put together from several of the
 * others: its constructor takes the converter, the savegame factory and the migrator.
 */
#include "game/persistence/savegame/SavegameServiceInstaller.h"

#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/cloud/CloudSaveService.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameDataFactory.h"
#include "game/persistence/savegame/SavegameFactory.h"
#include "game/persistence/savegame/SavegameJsonConverter.h"
#include "game/persistence/savegame/SavegameMetadataFactory.h"
#include "game/persistence/savegame/SavegameSaveScheduler.h"
#include "game/persistence/savegame/SavegameService.h"
#include "game/persistence/savegame/migrations/SavegameMigrator.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "game/debug/cheats/SavegameCheatContainer.h"
#endif

namespace qf {

void SavegameServiceInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<SavegameDataFactory>(container);
    BindInterfacesAsSingleTo<SavegameMetadataFactory>(container);
    BindInterfacesAsSingleTo<SavegameFactory>(container);
    BindInterfacesAsSingleTo<SavegameJsonConverter>(container);
    BindInterfacesAsSingleTo<SavegameMigrator>(container);
    // Building this service already loads the savegame, so whatever its constructor takes must be
    // resolvable by then.
    BindInterfacesAsSingleTo<SavegameService>(container);
    BindInterfacesAsSingleTo<SavegameSaveScheduler>(container);
    BindInterfacesAsSingleTo<CloudSaveService>(container);
#ifdef QF_DEVELOPMENT_BUILD
    // The include above sits under the same macro, so the two guards must change together.
    BindCheatContainer<SavegameCheatContainer>(container);
#endif
}

}  // namespace qf
