/*
 * Binds DialogsService once, as a shared single instance behind the interfaces it lists.
 */
#include "game/ui/dialogs/DialogsInstaller.h"

#include "engine/di/Container.h"
#include "game/ui/dialogs/DialogsService.h"

namespace qf {

void DialogsInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesTo<DialogsService>().AsSingle();
}

}  // namespace qf
