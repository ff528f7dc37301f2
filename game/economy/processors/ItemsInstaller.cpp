/*
 * Registers the processors for currencies, discounted energy and energy, plus the ItemsProcessor
 * that dispatches to them, so a processor for a further item type needs its own binding here.
 */
#include "game/economy/processors/ItemsInstaller.h"

#include "game/economy/processors/ItemsProcessor.h"
#include "game/economy/processors/Processors.h"
#include "game/foundation/container/BindingExtensions.h"

namespace qf {

void ItemsInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<CurrenciesProcessor>(container);
    BindInterfacesAsSingleTo<DiscountedEnergyProcessor>(container);
    BindInterfacesAsSingleTo<EnergyProcessor>(container);
    BindInterfacesAsSingleTo<ItemsProcessor>(container);
}

}  // namespace qf
