/*
 * Offers a full refill for coins and a limited number of ad refills per local day. Initialize
 * wires two availability flags, one from the saved ad count and one from affordability combined
 * with the lives counter, and starts the countdown to the daily reset. Both refills end in the
 * transaction processor, which receives the price and payout; lives are not added here directly.
 * The ad count and the time of the last ad refill are saved, so the daily limit holds across
 * restarts.
 */
#include "game/economy/energy/EnergyRefillModel.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

EnergyRefillModel::EnergyRefillModel(
    std::shared_ptr<IEnergyPersistence> persistence, std::shared_ptr<IEnergyConfig> config,
    std::shared_ptr<IEnergyModel> energyModel, std::shared_ptr<ITimeProvider> timeProvider,
    std::shared_ptr<ILocalTimeZone> localTimeZone, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<ITransactionProcessor> transactionProcessor, const std::shared_ptr<ILogger>& logger,
    const std::shared_ptr<ICountdownTimerFactory>& countdownTimerFactory)
    : _persistence(std::move(persistence)),
      _config(std::move(config)),
      _energyModel(std::move(energyModel)),
      _timeProvider(std::move(timeProvider)),
      _localTimeZone(std::move(localTimeZone)),
      _disposer(std::move(disposer)),
      _transactionProcessor(std::move(transactionProcessor)),
      _canRefillWithAd(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)),
      _canRefillWithCoins(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)) {
    // The members are tested rather than the parameters, which were moved from in the initialiser
    // list. The logger and the factory are passed by reference and are tested as parameters. All
    // the checks come before the first use of any dependency.
    if (!_persistence) throw std::invalid_argument("persistence");
    if (!_config) throw std::invalid_argument("config");
    if (!_energyModel) throw std::invalid_argument("energyModel");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_localTimeZone) throw std::invalid_argument("localTimeZone");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_transactionProcessor) throw std::invalid_argument("transactionProcessor");
    if (!logger) throw std::invalid_argument("logger");
    if (!countdownTimerFactory) throw std::invalid_argument("countdownTimerFactory");
    _logger = logger->SetTag("EnergyRefillModel");
    _logger->SetIsEnabled(true);
    _adRefillTimer = countdownTimerFactory->Create(TimeType::Real, _disposer);
    _adRefillsDoneToday = engine::rx::ToReadOnly(_persistence->AdRefillsPerformed());
    _canRefillWithAdView = engine::rx::ToReadOnly(_canRefillWithAd);
    _canRefillWithCoinsView = engine::rx::ToReadOnly(_canRefillWithCoins);
    // Only the two flags created here are handed to the disposer; the ad counter belongs to the
    // persistence.
    _disposer->Add(_canRefillWithAd);
    _disposer->Add(_canRefillWithCoins);
}

void EnergyRefillModel::Initialize() {
    // With a limit of 3 the flag is true for counts 0, 1 and 2 and false from 3 on. The reset to 0
    // goes through the same subscription and opens the ad refill again.
    AddTo(_persistence->AdRefillsPerformed()->Subscribe(
              [this](int performed) { _canRefillWithAd->Set(performed < _config->MaxAdRefillPerDay()); }),
          *_disposer);
    // Price and cap are read once here and stay fixed for this subscription, whereas a purchase
    // builds its transaction anew.
    auto canPay = _transactionProcessor->CanProcessPayment(CoinRefillTransaction(), *_disposer);
    // A refill at full lives would take the coins and grant nothing.
    auto notFull = engine::rx::Select(_energyModel->CurrentAmount(),
                                      [max = _config->MaxEnergy()](const int& lives) { return lives < max; });
    AddTo(engine::rx::CombineLatest(
              std::vector<engine::rx::Observable<bool>>{engine::rx::Observable<bool>(canPay), notFull})
              ->Subscribe([this](const std::vector<bool>& values) {
                  // The order follows the vector above: values[0] is affordability, values[1] is
                  // room for more lives.
                  _canRefillWithCoins->Set(values[0] && values[1]);
              }),
          *_disposer);
    AddTo(_adRefillTimer->OnExpire()->Subscribe([this](const engine::rx::Unit&) { ResetAdRefills(); }),
          *_disposer);
    // Comes after the expiry subscription, so that an expiry raised while starting, for a midnight
    // that passed while the game was closed, still reaches the reset.
    StartAdRefillTimer();
}

engine::time::DateTimeOffset EnergyRefillModel::LocalNow() const {
    return _localTimeZone->ToLocal(_timeProvider->UtcNow());
}

// The payout repeats the single-life item once per life of the cap: a cap of 5 gives a list of
// five entries, whatever the current balance is.
TransactionData EnergyRefillModel::CoinRefillTransaction() const {
    return TransactionData::EnergyRefill(
        _config->EnergyRefillCost(),
        MakeItemList(
            std::vector<ItemDto>(static_cast<std::size_t>(_config->MaxEnergy()), _config->OneEnergy())));
}

void EnergyRefillModel::StartAdRefillTimer() {
    // A count of 0 leaves nothing to reset, so no countdown is shown.
    if (_persistence->AdRefillsPerformed()->Value() == 0) {
        _adRefillTimer->Cancel();
        return;
    }
    // An instant difference, so a night with a DST change counts its real 23 or 25 hours.
    const auto midnight = _localTimeZone->MidnightAfter(_persistence->AdRefillPerformedTimeLocal());
    // Measured from now, not from the refill: after a refill at 22:00 local, a start at 23:30 the
    // same evening gives 1800 seconds. The result is zero or negative once that midnight has
    // passed.
    _adRefillTimer->StartFromNow((midnight - _timeProvider->UtcNow()).TotalSeconds());
}

void EnergyRefillModel::ResetAdRefills() {
    // The time is written before the count because setting the count notifies subscribers, which
    // should then find both values up to date.
    _persistence->SetAdRefillPerformedTimeLocal(LocalNow());
    _persistence->AdRefillsPerformed()->Set(0);
}

void EnergyRefillModel::GiveAdRewardRefill() {
    if (!_canRefillWithAd->Value()) _logger->Error("Performed AdRefill while was not allowed.");
    // Time and count must both be stored before StartAdRefillTimer, which reads them: with the old
    // count of 0 it would cancel the timer instead of starting it.
    _persistence->SetAdRefillPerformedTimeLocal(LocalNow());
    _persistence->AdRefillsPerformed()->Set(_persistence->AdRefillsPerformed()->Value() + 1);
    StartAdRefillTimer();
    // Runs last, so whatever reacts to the payout already sees the new count and the running
    // countdown.
    _transactionProcessor->Process(
        TransactionData::RewardedAd(AdPlacement::AdLivesRefill, _config->OneLevelPayment()));
}

void EnergyRefillModel::PurchaseRefillWithCoins() {
    // Unlike the ad refill, a refused purchase stops here and nothing is charged. Full lives are
    // tested first, so that message wins when the coins are short as well.
    if (!_canRefillWithCoins->Value()) {
        if (_energyModel->GetEnergyFull()) {
            _logger->Error("Tried to PurchaseRefill with full lives.");
        } else {
            _logger->Error("Tried to PurchaseRefill without sufficient coins.");
        }
        return;
    }
    _transactionProcessor->Process(CoinRefillTransaction());
}

}  // namespace qf
