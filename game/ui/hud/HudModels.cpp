/*
 * Builds the coin and energy counters of the HUD and registers them for injection. Each
 * constructor takes the current amount from its persistence object and has the shared factory wrap
 * it in a delayed reactive under its own name.
 */
#include "game/ui/hud/HudModels.h"

#include <stdexcept>

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/reactive/IntDelayedReactive.h"

namespace qf {

HudCoinModel::HudCoinModel(const std::shared_ptr<IIntDelayedReactiveFactory>& factory,
                           const std::shared_ptr<ICurrenciesPersistence>& currenciesPersistence) {
    // Both arguments are tested before either is used, so a missing dependency fails at
    // construction with its name in the exception.
    if (!factory) throw std::invalid_argument("factory");
    if (!currenciesPersistence) throw std::invalid_argument("currenciesPersistence");
    _intDelayedReactive = factory->Create(currenciesPersistence->GetCurrency(CurrencyType::Coins), "Coins");
}

HudEnergyModel::HudEnergyModel(const std::shared_ptr<IIntDelayedReactiveFactory>& factory,
                               const std::shared_ptr<IEnergyPersistence>& energyPersistence) {
    if (!factory) throw std::invalid_argument("factory");
    if (!energyPersistence) throw std::invalid_argument("energyPersistence");
    _intDelayedReactive =
        factory->Create(engine::rx::ToReadOnly(energyPersistence->CurrentAmount()), "Energy");
}

// The factory is bound alongside the two models because both constructors require it.
void DelayedHudModelInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<IntDelayedReactive::Factory>(container);
    BindInterfacesAsSingleTo<HudCoinModel>(container);
    BindInterfacesAsSingleTo<HudEnergyModel>(container);
    container.Bind<DelayedUIFacade>().ToSelf().AsSingle();
}

}  // namespace qf
