#include "game/persistence/PersistenceInstaller.h"

#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/energy/EnergyPersistence.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/analytics/AnalyticsPersistence.h"
#include "game/persistence/flags/FlagsPersistence.h"

namespace qf {

void PersistenceInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<EnergyPersistence>(container);
    BindInterfacesAsSingleTo<FlagsPersistence>(container);
    BindInterfacesAsSingleTo<AnalyticsPersistence>(container);
    BindInterfacesAsSingleTo<CurrenciesPersistence>(container);
}

}  // namespace qf
