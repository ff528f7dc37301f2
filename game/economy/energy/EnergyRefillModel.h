/*
 * Declares the model behind the paid refills of lives. Callers watch the read-only views and then
 * call one of the two refill methods, which pass a transaction on to the processor. Initialize has
 * to run first, because it connects the flags to their sources and starts the daily countdown;
 * until then both flags are false.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/economy/IEnergyConfig.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/energy/IEnergyPersistence.h"
#include "game/economy/energy/IEnergyRefillModel.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ILocalTimeZone.h"
#include "game/foundation/time/ITimeProvider.h"

namespace qf {

class EnergyRefillModel : public IEnergyRefillModel, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IEnergyRefillModel, engine::di::IInitializable>;
    // Nine parameters: more than the container deduces.
    using Inject =
        engine::di::Deps<IEnergyPersistence, IEnergyConfig, IEnergyModel, ITimeProvider, ILocalTimeZone,
                         IDisposer, ITransactionProcessor, ILogger, ICountdownTimerFactory>;

    EnergyRefillModel(std::shared_ptr<IEnergyPersistence> persistence, std::shared_ptr<IEnergyConfig> config,
                      std::shared_ptr<IEnergyModel> energyModel, std::shared_ptr<ITimeProvider> timeProvider,
                      std::shared_ptr<ILocalTimeZone> localTimeZone, std::shared_ptr<IDisposer> disposer,
                      std::shared_ptr<ITransactionProcessor> transactionProcessor,
                      const std::shared_ptr<ILogger>& logger,
                      const std::shared_ptr<ICountdownTimerFactory>& countdownTimerFactory);

    // Meant to run once per object: each call adds another set of subscriptions, which last until
    // the disposer ends them.
    void Initialize() override;

    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToAdRefillCooldownReset() const override {
        return _adRefillTimer->SecondsLeft();
    }
    engine::rx::ReadOnlyReactiveProperty<int> AdRefillsDoneToday() const override {
        return _adRefillsDoneToday;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> CanRefillWithAd() const override {
        return _canRefillWithAdView;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> CanRefillWithCoins() const override {
        return _canRefillWithCoinsView;
    }
    // Reads only the first entry of the price list, while the transaction carries the whole list.
    // An empty list makes at() throw std::out_of_range.
    int RefillCost() const override { return _config->EnergyRefillCost()->at(0).Amount(); }
    void GiveAdRewardRefill() override;
    void PurchaseRefillWithCoins() override;

  private:
    // Used both for the affordability check and for the purchase, so the two agree on what is paid
    // and granted.
    TransactionData CoinRefillTransaction() const;
    // Runs to the local midnight after the last ad refill while any refill is counted.
    void StartAdRefillTimer();
    // Runs when the countdown expires. It leaves the timer alone, since with a count of 0 there is
    // nothing to count down to until the next ad refill.
    void ResetAdRefills();
    // The last ad refill is stored in local time because the daily limit follows the player's
    // calendar day, not the UTC day.
    engine::time::DateTimeOffset LocalNow() const;

    std::shared_ptr<IEnergyPersistence> _persistence;
    std::shared_ptr<IEnergyConfig> _config;
    std::shared_ptr<IEnergyModel> _energyModel;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<ILocalTimeZone> _localTimeZone;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ITransactionProcessor> _transactionProcessor;
    std::shared_ptr<ILogger> _logger;
    // Bound to real time and to the scope's disposer at creation. Its remaining seconds are handed
    // out directly as the cooldown.
    std::shared_ptr<ICountdownTimer> _adRefillTimer;
    engine::rx::ReadOnlyReactiveProperty<int> _adRefillsDoneToday;
    // The writable sides stay private; outside code gets the views below, so only this class can
    // change availability.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _canRefillWithAd;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _canRefillWithCoins;
    engine::rx::ReadOnlyReactiveProperty<bool> _canRefillWithAdView;
    engine::rx::ReadOnlyReactiveProperty<bool> _canRefillWithCoinsView;
};

}  // namespace qf
