#pragma once

#include <memory>
#include <tuple>

#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IEnergyPersistence.h"
#include "game/foundation/reactive/IIntDelayedReactiveFactory.h"
#include "game/ui/hud/IHudCoinModel.h"
#include "game/ui/hud/IHudEnergyModel.h"

namespace qf {

// A HUD model is its delayed counter: it forwards all five members to it.
template <class TInterface>
class DelayedHudModel : public TInterface {
  public:
    engine::rx::ReadOnlyReactiveProperty<int> DelayedAmount() const override {
        return _intDelayedReactive->DelayedAmount();
    }
    engine::rx::ReadOnlyReactiveProperty<int> Amount() const override {
        return _intDelayedReactive->Amount();
    }
    void Update() override { _intDelayedReactive->Update(); }
    void AddAmount(int amount) override { _intDelayedReactive->AddAmount(amount); }
    void SubtractAmount(int amount) override { _intDelayedReactive->SubtractAmount(amount); }

  protected:
    std::shared_ptr<IIntDelayedReactive> _intDelayedReactive;
};

// The coins the HUD shows: they catch up with the balance at every scene initialisation.
class HudCoinModel : public DelayedHudModel<IHudCoinModel> {
  public:
    using Interfaces = std::tuple<IHudCoinModel>;

    HudCoinModel(const std::shared_ptr<IIntDelayedReactiveFactory>& factory,
                 const std::shared_ptr<ICurrenciesPersistence>& currenciesPersistence);
};

// The lives the HUD shows; the energy model makes them catch up after its own changes.
class HudEnergyModel : public DelayedHudModel<IHudEnergyModel> {
  public:
    using Interfaces = std::tuple<IHudEnergyModel>;

    HudEnergyModel(const std::shared_ptr<IIntDelayedReactiveFactory>& factory,
                   const std::shared_ptr<IEnergyPersistence>& energyPersistence);
};

// Both HUD models in one place; nothing reads it.
class DelayedUIFacade {
  public:
    DelayedUIFacade(std::shared_ptr<IHudCoinModel> coin, std::shared_ptr<IHudEnergyModel> energy)
        : _coin(std::move(coin)), _energy(std::move(energy)) {}

    const std::shared_ptr<IHudCoinModel>& Coin() const { return _coin; }
    const std::shared_ptr<IHudEnergyModel>& Energy() const { return _energy; }

  private:
    std::shared_ptr<IHudCoinModel> _coin;
    std::shared_ptr<IHudEnergyModel> _energy;
};

// The savegame context's delayed counters behind the coin and lives widgets.
class DelayedHudModelInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
