/*
 * Counts lives and refills them over real time. The saved lives and the saved start of the running
 * refill step are the truth; the timer only says when to look at them again. OnRefillTimerReached
 * turns the time since that start into whole steps, both when the timer expires and at Initialize
 * for time spent away, and StartRefillTimer then waits for the next step. At full lives the timer
 * is cancelled. Initialize must be called after construction, as no timed refill happens before
 * it.
 */
#include "game/economy/energy/EnergyModel.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/time/TimeSpan.h"
#include "game/economy/transactions/TransactionException.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

using engine::time::DateTimeOffset;
using engine::time::TimeSpan;

EnergyModel::EnergyModel(std::shared_ptr<IEnergyPersistence> persistence,
                         std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IEnergyConfig> config,
                         std::shared_ptr<IDisposer> disposer, const std::shared_ptr<ILogger>& logger,
                         std::shared_ptr<IHudEnergyModel> hudEnergyModel,
                         const std::shared_ptr<ICountdownTimerFactory>& countdownTimerFactory)
    : _persistence(std::move(persistence)),
      _timeProvider(std::move(timeProvider)),
      _config(std::move(config)),
      _disposer(std::move(disposer)),
      _hudEnergyModel(std::move(hudEnergyModel)) {
    if (!_persistence) throw std::invalid_argument("persistence");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_config) throw std::invalid_argument("config");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!logger) throw std::invalid_argument("logger");
    if (!_hudEnergyModel) throw std::invalid_argument("hudEnergyModel");
    if (!countdownTimerFactory) throw std::invalid_argument("countdownTimerFactory");
    _logger = logger->SetTag("EnergyModel");
    _refillTimer = countdownTimerFactory->Create(TimeType::Real, _disposer);
    _currentAmount = engine::rx::ToReadOnly(_persistence->CurrentAmount());
}

void EnergyModel::Initialize() {
    AddTo(_refillTimer->OnExpire()->Subscribe([this](const engine::rx::Unit&) { OnRefillTimerReached(); }),
          *_disposer);
    // Catches up on steps that ended while the game was closed and starts the timer; with full
    // lives there is nothing to wait for.
    if (!GetEnergyFull()) OnRefillTimerReached();
}

engine::rx::ReadOnlyReactiveProperty<double> EnergyModel::SecondsLeftToRefill() const {
    return _refillTimer->SecondsLeft();
}

int EnergyModel::LevelEnergyCost() const {
    // The window runs while its saved end lies ahead; read from the record so the lives model
    // need not hold the window model, which fills lives through this one.
    const bool discounted = _persistence->DiscountedEnergyFinishUtc() > _timeProvider->UtcNow();
    const ItemList& price = discounted ? _config->OneLevelPaymentDiscounted() : _config->OneLevelPayment();
    return price->at(0).Amount();
}

void EnergyModel::OnRefillTimerReached() {
    const DateTimeOffset now = _timeProvider->UtcNow();
    // A clock set back (or a damaged start in the future) never makes the wait longer than a step.
    if (_persistence->RefillStartedUtc() > now) _persistence->SetRefillStartedUtc(now);
    // Example with steps of 30 minutes, 1 life each and a cap of 5: at 1 life and a start 95
    // minutes ago, steps is 3, missing 4 and lives 3. The player then has 4 lives, the start moves
    // on by 90 minutes, and the next step ends in 25.
    const int64_t minutes = (now - _persistence->RefillStartedUtc()).Ticks() / TimeSpan::TicksPerMinute;
    const int64_t steps = minutes / _config->RefillTimeInMinutes();
    if (steps > 0) {
        // 64-bit and capped at what fills the lives: a start long ago must not overflow the sum.
        const int64_t missing =
            std::max<int64_t>(0, _config->MaxEnergy() - _persistence->CurrentAmount()->Value());
        const int64_t lives = std::min<int64_t>(steps * _config->EnergyAmountPerRefill(), missing);
        // Zero when no life is missing; AddEnergy would throw for it.
        if (lives > 0) AddEnergy(static_cast<int>(lives), true);
        // Moved by whole steps rather than to now, so the minutes already waited in the next step
        // are kept.
        _persistence->SetRefillStartedUtc(_persistence->RefillStartedUtc().AddTicks(
            steps * _config->RefillTimeInMinutes() * TimeSpan::TicksPerMinute));
    }
    StartRefillTimer();
}

void EnergyModel::StartRefillTimer() {
    if (GetEnergyFull()) {
        _refillTimer->Cancel();
        return;
    }
    const DateTimeOffset next =
        _persistence->RefillStartedUtc().AddTicks(_config->RefillTimeInMinutes() * TimeSpan::TicksPerMinute);
    // Counted from the saved start, not a full step from now, so restarting the game does not
    // lengthen the wait.
    _refillTimer->StartFromNow((next - _timeProvider->UtcNow()).TotalSeconds());
}

void EnergyModel::AddEnergy(int amount, bool updateHudInstantly) {
    if (amount <= 0) throw TransactionException(kAmountNotPositive);
    const auto& lives = _persistence->CurrentAmount();
    lives->Set(static_cast<int>(
        std::min<int64_t>(_config->MaxEnergy(), static_cast<int64_t>(lives->Value()) + amount)));
    if (GetEnergyFull()) _refillTimer->Cancel();
    if (updateHudInstantly) _hudEnergyModel->Update();
}

void EnergyModel::RemoveEnergy(int) {
    const auto& lives = _persistence->CurrentAmount();
    if (lives->Value() <= 0) {
        _logger->Error("Trying to deduct lives when no more available");
    } else {
        // Read before the life is taken, as lives are no longer full afterwards. With a cap of 5,
        // going from 5 to 4 starts the clock; from 4 to 3 leaves it running.
        const bool wasFull = GetEnergyFull();
        lives->Set(lives->Value() - 1);
        // The first step begins when the first life is spent.
        if (wasFull) {
            _persistence->SetRefillStartedUtc(_timeProvider->UtcNow());
            StartRefillTimer();
        }
    }
    _hudEnergyModel->Update();
}

long long EnergyModel::GetSecondsLeftToFullRefill() const {
    const long long missing = _config->MaxEnergy() - _persistence->CurrentAmount()->Value();
    if (missing <= 0) return 0;
    // Whole steps after the running one, each worth EnergyAmountPerRefill lives.
    const long long perStep = _config->EnergyAmountPerRefill();
    // Rounds up, then leaves out the running step. With 4 lives missing and 2 per step this is 2 -
    // 1 = 1; at 600 seconds left and 30-minute steps the result is 600 + 1800 = 2400.
    const long long laterSteps = (missing + perStep - 1) / perStep - 1;
    return static_cast<long long>(_refillTimer->SecondsLeft()->Value()) +
           laterSteps * _config->RefillTimeInMinutes() * 60LL;
}

void EnergyModel::RemovedAllLife() {
    _persistence->CurrentAmount()->Set(0);
    // The step begins anew even if one was running, so its progress is dropped.
    _persistence->SetRefillStartedUtc(_timeProvider->UtcNow());
    StartRefillTimer();
    _hudEnergyModel->Update();
}

void EnergyModel::FiveSecondsToRefill() {
    _persistence->SetRefillStartedUtc(_timeProvider->UtcNow().AddTicks(
        -(_config->RefillTimeInMinutes() * TimeSpan::TicksPerMinute + 5 * TimeSpan::TicksPerSecond)));
    StartRefillTimer();
}

}  // namespace qf
