/*
 * EnergyWorld is used in stages: the constructor takes the time, the record and the lives per
 * step, Start builds and initialises the models, and the destructor disposes of what they
 * registered. In between, a test acts through the facade, a model or the transactions, and lets
 * time pass with FakeClock::Advance, whose frames drive the countdowns. Transactions go by item
 * id, so TestEnergyFields sets its prices in the ids of TestCatalog. Changed lives and coins land
 * in the two records, where Lives and Coins read them.
 */
#pragma once

// The three energy models over one savegame record, with the real transaction pipeline, a
// clock moved by hand and a HUD model that counts its catch-ups.

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/time/DateTimeOffset.h"
#include "game/economy/EnergyConfig.h"
#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/energy/DiscountedEnergyModel.h"
#include "game/economy/energy/EnergyFacade.h"
#include "game/economy/energy/EnergyModel.h"
#include "game/economy/energy/EnergyPersistence.h"
#include "game/economy/energy/EnergyRefillModel.h"
#include "game/economy/processors/ItemsProcessor.h"
#include "game/economy/processors/Processors.h"
#include "game/economy/transactions/TransactionProcessor.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/DeviceLocalTimeZone.h"
#include "tests/game/economy/EconomyTestSupport.h"
#include "tests/support/RecordingLogger.h"

namespace qf::economy_testing {

using engine::time::DateTimeOffset;

// Time stands still between calls of Advance, so repeated reads of UtcNow agree. The float
// properties stay at 0; elapsed time has to come from UtcNow or from the published frames.
class FakeClock : public ITimeProvider {
  public:
    explicit FakeClock(DateTimeOffset now) : _now(now) {}

    float DeltaTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    DateTimeOffset UtcNow() const override { return _now; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _onUpdate; }

    // Frames of `step` real seconds until `seconds` have passed.
    void Advance(double seconds, double step = 1.0) {
        // The last frame is shortened to what is left, so Advance(65, 30) publishes 30, 30 and 5
        // seconds. The tolerance keeps a rounding remainder from adding one more tiny frame.
        // `step` has to be above zero, as the loop ends only once the frames have used up
        // `seconds`.
        while (seconds > 1e-9) {
            const double delta = seconds < step ? seconds : step;
            seconds -= delta;
            // The clock moves before the frame goes out, so a listener that calls UtcNow sees the
            // same time as in the frame's data.
            _now = _now.AddSeconds(delta);
            TimeData data;
            data.UtcNow = _now;
            data.RealDeltaTime = static_cast<float>(delta);
            _onUpdate->OnNext(data);
        }
    }

  private:
    DateTimeOffset _now;
    std::shared_ptr<engine::rx::Subject<TimeData>> _onUpdate =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

class CountingHudEnergyModel : public IHudEnergyModel {
  public:
    // The initialiser of _delayed reads the member _amount, because the parameter has been moved
    // from by then. This needs _amount to be declared before _delayed, since members are
    // initialised in declaration order.
    explicit CountingHudEnergyModel(engine::rx::ReadOnlyReactiveProperty<int> amount)
        : _amount(std::move(amount)),
          _delayed(std::make_shared<engine::rx::ReactiveProperty<int>>(_amount->Value())) {}

    engine::rx::ReadOnlyReactiveProperty<int> DelayedAmount() const override {
        return engine::rx::ToReadOnly(_delayed);
    }
    engine::rx::ReadOnlyReactiveProperty<int> Amount() const override { return _amount; }
    // The delayed amount changes here and nowhere else, as AddAmount and SubtractAmount do
    // nothing. A test can therefore tell whether a model asked for a catch-up.
    void Update() override {
        ++Updates;
        _delayed->Set(_amount->Value());
    }
    void AddAmount(int) override {}
    void SubtractAmount(int) override {}

    int Updates = 0;

  private:
    engine::rx::ReadOnlyReactiveProperty<int> _amount;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _delayed;
};

// Ids: 1 coins, 2 a life (as in the test catalogue).
inline EnergyConfig::Fields TestEnergyFields(int perStep = 1) {
    // With one life per step, five lives take five steps, or 150 minutes. A `perStep` of 2 needs
    // three steps, the last one cut to the cap.
    EnergyConfig::Fields fields;
    fields.MaxEnergy = 5;
    fields.RefillTimeInMinutes = 30;
    fields.EnergyAmountPerRefill = perStep;
    fields.MaxAdRefillPerDay = 3;
    fields.OneEnergy = ItemDto(kLife, 1);
    fields.OneLevelPayment = MakeItemList({{kLife, 1}});
    fields.OneLevelPaymentDiscounted = MakeItemList({{kLife, 2}});
    fields.EnergyRefillCost = MakeItemList({{kCoins, 120}});
    return fields;
}

struct EnergyWorld {
    // The default record is created anew for each call, so worlds do not share a savegame. The
    // model pointers stay null until Start, and so does `currencies`, which SetCoins needs.
    explicit EnergyWorld(DateTimeOffset now,
                         std::shared_ptr<EnergySavegame> record = EnergySavegame::Create(5), int perStep = 1)
        : clock(std::make_shared<FakeClock>(now)),
          config(std::make_shared<EnergyConfig>(TestEnergyFields(perStep))),
          energyRecord(std::move(record)) {}

    // Builds and starts the models, as the savegame context does.
    void Start() {
        auto timers = std::make_shared<CountdownTimerFactory>(clock);
        persistence = std::make_shared<EnergyPersistence>(energyRecord);
        currencies = std::make_shared<CurrenciesPersistence>(coinsRecord, logger);
        // Built before EnergyModel, so the delayed amount begins at the saved lives. After a grant
        // for time away, the two agree only if Update has been called.
        hud = std::make_shared<CountingHudEnergyModel>(engine::rx::ToReadOnly(persistence->CurrentAmount()));
        energy = std::make_shared<EnergyModel>(persistence, clock, config, disposer, logger, hud, timers);
        discounted = std::make_shared<DiscountedEnergyModel>(persistence, energy, clock, disposer, timers);
        // There is one processor for each item type in TestCatalog; a transaction with a type that
        // has none is refused as a whole.
        items = std::make_shared<ItemsProcessor>(
            std::vector<std::shared_ptr<IProcessor>>{std::make_shared<CurrenciesProcessor>(currencies),
                                                     std::make_shared<DiscountedEnergyProcessor>(discounted),
                                                     std::make_shared<EnergyProcessor>(energy)},
            TestCatalog(), logger);
        transactions = std::make_shared<TransactionProcessor>(items, logger);
        refill = std::make_shared<EnergyRefillModel>(persistence, config, energy, clock,
                                                     std::make_shared<DeviceLocalTimeZone>(), disposer,
                                                     transactions, logger, timers);
        facade = std::make_shared<EnergyFacade>(energy, discounted, refill);
        // All the models exist before the first Initialize. EnergyModel goes first, as the other
        // two were built with it.
        energy->Initialize();
        discounted->Initialize();
        refill->Initialize();
    }

    // Runs before the members are destroyed, so whatever was put into the disposer ends while the
    // clock, the logger and the records still exist.
    ~EnergyWorld() { disposer->Dispose(); }

    int Lives() const { return energyRecord->CurrentAmount; }
    double RefillSecondsLeft() const { return energy->SecondsLeftToRefill()->Value(); }
    // Goes through the persistence object instead of writing to coinsRecord, so that properties
    // depending on the balance, such as CanRefillWithCoins, follow the change.
    void SetCoins(int coins) { currencies->SetAmount(coins, CurrencyType::Coins); }
    int Coins() const { return coinsRecord->Currencies.at(CurrencyType::Coins); }

    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<EnergyConfig> config;
    std::shared_ptr<EnergySavegame> energyRecord;
    std::shared_ptr<CurrenciesSavegame> coinsRecord = CurrenciesSavegame::Create();
    std::shared_ptr<qf::testing::RecordingLogger> logger = std::make_shared<qf::testing::RecordingLogger>();
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
    std::shared_ptr<EnergyPersistence> persistence;
    std::shared_ptr<CurrenciesPersistence> currencies;
    std::shared_ptr<CountingHudEnergyModel> hud;
    std::shared_ptr<EnergyModel> energy;
    std::shared_ptr<DiscountedEnergyModel> discounted;
    std::shared_ptr<ItemsProcessor> items;
    std::shared_ptr<TransactionProcessor> transactions;
    std::shared_ptr<EnergyRefillModel> refill;
    std::shared_ptr<EnergyFacade> facade;
};

}  // namespace qf::economy_testing
