#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/economy/IEnergyConfig.h"
#include "game/economy/energy/IDiscountedEnergyModel.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/energy/IEnergyPersistence.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ITimeProvider.h"

namespace qf {

// The discounted-energy window: its end is saved, so it runs on the wall clock and survives
// restarts.
class DiscountedEnergyModel : public IDiscountedEnergyModel,
                              public ICheatDiscountedEnergyModel,
                              public engine::di::IInitializable {
  public:
    using Interfaces =
        std::tuple<IDiscountedEnergyModel, ICheatDiscountedEnergyModel, engine::di::IInitializable>;

    DiscountedEnergyModel(std::shared_ptr<IEnergyPersistence> persistence,
                          std::shared_ptr<IEnergyModel> energyModel,
                          std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IDisposer> disposer,
                          const std::shared_ptr<ICountdownTimerFactory>& countdownTimerFactory);

    void Initialize() override;

    // Fills lives through the lives model (its step stops, the HUD catches up), then starts the
    // window from now or extends the running one.
    void AddSeconds(long long seconds) override;
    engine::rx::ReadOnlyReactiveProperty<bool> IsActive() const override { return _isActiveView; }
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const override {
        return _timer->SecondsLeft();
    }

    bool DiscountedEnergyEnabled() const override { return _discountedEnergyEnabled; }
    void SetDiscountedEnergyEnabled(bool enabled) override { _discountedEnergyEnabled = enabled; }

  private:
    bool IsRunning() const;
    void StartTimer();

    std::shared_ptr<IEnergyPersistence> _persistence;
    std::shared_ptr<IEnergyModel> _energyModel;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ICountdownTimer> _timer;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isActive;
    engine::rx::ReadOnlyReactiveProperty<bool> _isActiveView;
    bool _discountedEnergyEnabled = false;
};

}  // namespace qf
