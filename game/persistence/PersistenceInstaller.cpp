/*
 * Registers the flags persistence with the container, bound by its interfaces as one shared
 * instance.
 */
#include "game/persistence/PersistenceInstaller.h"

#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/flags/FlagsPersistence.h"

namespace qf {

void PersistenceInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<FlagsPersistence>(container);
}

}  // namespace qf
