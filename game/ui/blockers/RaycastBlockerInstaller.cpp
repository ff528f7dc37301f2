/*
 * Binds the plain and the masked touch blocker by their interfaces, so classes in the context
 * share one instance of each.
 */
#include "game/ui/blockers/RaycastBlockerInstaller.h"

#include "engine/di/Container.h"
#include "game/ui/blockers/RaycastBlockerService.h"
#include "game/ui/blockers/RaycastMaskBlockerService.h"

namespace qf {

void RaycastBlockerInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesTo<RaycastBlockerService>().AsSingle();
    container.BindInterfacesTo<RaycastMaskBlockerService>().AsSingle();
}

}  // namespace qf
