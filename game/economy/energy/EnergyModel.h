/*
 * Declares the lives counter, which keeps no balance of its own: the saved amount sits in
 * IEnergyPersistence and the cap in IEnergyConfig, and the inline queries compare the two on each
 * call. One countdown timer covers the running step, while the start of that step is kept in
 * persistence so that it outlives the process. The cheat interface is served by the same object,
 * so cheats act on the same balance and timer as normal play.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/economy/IEnergyConfig.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/energy/IEnergyPersistence.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/ui/hud/IHudEnergyModel.h"

namespace qf {

// Lives refill by one step every RefillTimeInMinutes of real time, counted from the saved start
// of the running step, so that time spent outside the game refills too.
class EnergyModel : public IEnergyModel, public ICheatEnergyModel, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IEnergyModel, ICheatEnergyModel, engine::di::IInitializable>;

    // The timer factory is not kept as a member: it is needed only while constructing, to obtain
    // _refillTimer.
    EnergyModel(std::shared_ptr<IEnergyPersistence> persistence, std::shared_ptr<ITimeProvider> timeProvider,
                std::shared_ptr<IEnergyConfig> config, std::shared_ptr<IDisposer> disposer,
                const std::shared_ptr<ILogger>& logger, std::shared_ptr<IHudEnergyModel> hudEnergyModel,
                const std::shared_ptr<ICountdownTimerFactory>& countdownTimerFactory);

    // Subscribes the step and runs the offline refill.
    void Initialize() override;

    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToRefill() const override;
    engine::rx::ReadOnlyReactiveProperty<int> CurrentAmount() const override { return _currentAmount; }
    int MaxEnergy() const override { return _config->MaxEnergy(); }
    // Compares with the price that applies right now, so the answer can change without the balance
    // moving. With 1 life it is true at a cost of 1 and false at a cost of 2.
    bool HasEnergy() const override { return _persistence->CurrentAmount()->Value() >= LevelEnergyCost(); }
    int LevelEnergyCost() const override;
    void RemoveEnergy(int amount) override;
    void AddEnergy(int amount, bool updateHudInstantly) override;
    // Uses >= because the balance may stand above the cap: 7 lives with a cap of 5 still count as
    // full.
    bool GetEnergyFull() const override {
        return _persistence->CurrentAmount()->Value() >= _config->MaxEnergy();
    }
    long long GetSecondsLeftToFullRefill() const override;

    void FiveSecondsToRefill() override;
    void RemovedAllLife() override;

  private:
    void OnRefillTimerReached();
    void StartRefillTimer();

    std::shared_ptr<IEnergyPersistence> _persistence;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IEnergyConfig> _config;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IHudEnergyModel> _hudEnergyModel;
    std::shared_ptr<ICountdownTimer> _refillTimer;
    engine::rx::ReadOnlyReactiveProperty<int> _currentAmount;
};

}  // namespace qf
