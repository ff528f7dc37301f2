#include "game/persistence/PersistenceInstaller.h"

#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/analytics/AnalyticsPersistence.h"
#include "game/persistence/flags/FlagsPersistence.h"

namespace qf {

void PersistenceInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<FlagsPersistence>(container);
    BindInterfacesAsSingleTo<AnalyticsPersistence>(container);
}

}  // namespace qf
