/*
 * Runs the discounted-energy window from its saved end time; the active flag and the countdown
 * both follow from that end. Initialize resumes a window left by an earlier run and listens for
 * the timer's expiry, so it has to be called for the flag to drop when time runs out. AddSeconds
 * fills lives, saves the new end and restarts the countdown.
 */
#include "game/economy/energy/DiscountedEnergyModel.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/time/TimeSpan.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

DiscountedEnergyModel::DiscountedEnergyModel(
    std::shared_ptr<IEnergyPersistence> persistence, std::shared_ptr<IEnergyModel> energyModel,
    std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IDisposer> disposer,
    const std::shared_ptr<ICountdownTimerFactory>& countdownTimerFactory)
    : _persistence(std::move(persistence)),
      _energyModel(std::move(energyModel)),
      _timeProvider(std::move(timeProvider)),
      _disposer(std::move(disposer)),
      _isActive(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)) {
    if (!_persistence) throw std::invalid_argument("persistence");
    if (!_energyModel) throw std::invalid_argument("energyModel");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!countdownTimerFactory) throw std::invalid_argument("countdownTimerFactory");
    _timer = countdownTimerFactory->Create(TimeType::Real, _disposer);
    _isActiveView = engine::rx::ToReadOnly(_isActive);
    _disposer->Add(_isActive);
}

void DiscountedEnergyModel::Initialize() {
    if (IsRunning()) StartTimer();
    // Expiry only lowers the flag. The saved end stays, and IsRunning reads it as no window once
    // it has passed.
    AddTo(_timer->OnExpire()->Subscribe([this](const engine::rx::Unit&) { _isActive->Set(false); }),
          *_disposer);
}

bool DiscountedEnergyModel::IsRunning() const {
    // An end exactly at now counts as over.
    return _persistence->DiscountedEnergyFinishUtc() > _timeProvider->UtcNow();
}

void DiscountedEnergyModel::StartTimer() {
    // Only ever with the end ahead: a window with no time left is not active.
    _timer->StartFromNow(
        (_persistence->DiscountedEnergyFinishUtc() - _timeProvider->UtcNow()).TotalSeconds());
    _isActive->Set(true);
}

void DiscountedEnergyModel::AddSeconds(long long seconds) {
    const int missing = _energyModel->MaxEnergy() - _energyModel->CurrentAmount()->Value();
    // AddEnergy throws for 0, so full lives must skip it.
    if (missing > 0) _energyModel->AddEnergy(missing, true);
    // A running window is extended from its end: with 600 seconds left, adding 900 leaves 1500.
    // Otherwise the old end is no longer ahead and the count starts from now.
    const auto start = IsRunning() ? _persistence->DiscountedEnergyFinishUtc() : _timeProvider->UtcNow();
    _persistence->SetDiscountedEnergyFinishUtc(
        start.AddTicks(seconds * engine::time::TimeSpan::TicksPerSecond));
    if (IsRunning()) StartTimer();
}

}  // namespace qf
