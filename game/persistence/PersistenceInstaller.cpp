/*
 * Registers the persistence classes of the economy, the shop and the persistence folder itself
 * with the container it is handed, so one installer covers them all.
 */
#include "game/persistence/PersistenceInstaller.h"

#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/energy/EnergyPersistence.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/persistence/analytics/AnalyticsPersistence.h"
#include "game/persistence/flags/FlagsPersistence.h"
#include "game/persistence/interstitial/InterstitialPersistence.h"
#include "game/shop/persistence/IapPersistence.h"
#include "game/shop/persistence/ProgressionOfferPersistence.h"

namespace qf {

// Keeps no state of its own and works only on the passed container. Nothing here discovers classes
// by itself: a further persistence class needs its header included above and its own binding line
// below.
void PersistenceInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<EnergyPersistence>(container);
    BindInterfacesAsSingleTo<FlagsPersistence>(container);
    BindInterfacesAsSingleTo<AnalyticsPersistence>(container);
    BindInterfacesAsSingleTo<CurrenciesPersistence>(container);
    BindInterfacesAsSingleTo<IapPersistence>(container);
    BindInterfacesAsSingleTo<ProgressionOfferPersistence>(container);
    BindInterfacesAsSingleTo<InterstitialPersistence>(container);
}

}  // namespace qf
