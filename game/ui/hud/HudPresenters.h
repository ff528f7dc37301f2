#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Factory.h"
#include "engine/di/Lifecycle.h"
#include "game/economy/energy/EnergyFacade.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/hud/HudViews.h"
#include "game/ui/hud/IHudCoinModel.h"
#include "game/ui/hud/IHudEnergyModel.h"
#include "game/ui/panels/IPanelManagementService.h"

namespace qf {

class HudCoinPresenter;

// Create(view, disposer): a presenter that drives the coin widget until the scope ends.
class IHudCoinPresenterFactory
    : public virtual engine::di::IFactory<HudCoinPresenter, std::shared_ptr<HudCoinsView>,
                                          std::shared_ptr<IDisposer>> {};

// Shows the delayed coins as a plain number; a tap opens the shop.
class HudCoinPresenter {
  public:
    class Factory;

    HudCoinPresenter(std::shared_ptr<HudCoinsView> coinsView, std::shared_ptr<IDisposer> disposer,
                     std::shared_ptr<IHudCoinModel> hudCoinModel,
                     std::shared_ptr<IPanelManagementService> panelManagementService);

    void Initialize();

  private:
    std::shared_ptr<HudCoinsView> _coinsView;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IHudCoinModel> _hudCoinModel;
    std::shared_ptr<IPanelManagementService> _panelManagementService;
};

class HudCoinPresenter::Factory
    : public CustomFactory<std::shared_ptr<HudCoinsView>, std::shared_ptr<IDisposer>, HudCoinPresenter,
                           HudCoinPresenter>,
      public IHudCoinPresenterFactory {
  public:
    using Interfaces = std::tuple<IHudCoinPresenterFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(HudCoinPresenter& created) override { created.Initialize(); }
};

// Shows the delayed lives and the time to the next life, or the infinite sign and the time
// left while a discount window runs.
class HudEnergyPresenter : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    HudEnergyPresenter(std::shared_ptr<HudEnergyView> view, std::shared_ptr<IDisposer> disposer,
                       std::shared_ptr<EnergyFacade> energyFacade,
                       std::shared_ptr<IHudEnergyModel> hudEnergyModel);

    void Initialize() override;

  private:
    void UpdateUI(const std::string& amount, double seconds);

    std::shared_ptr<HudEnergyView> _view;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<EnergyFacade> _energyFacade;
    std::shared_ptr<IHudEnergyModel> _hudEnergyModel;
};

}  // namespace qf
