/*
 * Registers the energy models as single instances, since they keep timers and state that their
 * users must share, and the facade over them.
 */
#include "game/economy/energy/EnergyInstaller.h"

#include "game/economy/energy/DiscountedEnergyModel.h"
#include "game/economy/energy/EnergyFacade.h"
#include "game/economy/energy/EnergyModel.h"
#include "game/economy/energy/EnergyRefillModel.h"
#include "game/foundation/container/BindingExtensions.h"

namespace qf {

void EnergyInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<EnergyModel>(container);
    BindInterfacesAsSingleTo<DiscountedEnergyModel>(container);
    BindInterfacesAsSingleTo<EnergyRefillModel>(container);
    // The facade has no interface, so it is resolved by its own type.
    container.Bind<EnergyFacade>().ToSelf().AsSingle();
}

}  // namespace qf
