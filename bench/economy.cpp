/*
 * Times one transaction through the economy code and counts the heap allocations made while it
 * runs. Everything is built once before the loop, which then submits the same constant transaction
 * on each iteration. The processor passes the work to the item processors, which act on the coins
 * and lives records, and a listener sums the payout sizes. Those records carry over from one
 * iteration to the next, so the transaction has to leave them as it found them.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "game/economy/EnergyConfig.h"
#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/energy/DiscountedEnergyModel.h"
#include "game/economy/energy/EnergyModel.h"
#include "game/economy/energy/EnergyPersistence.h"
#include "game/economy/items/ItemCatalog.h"
#include "game/economy/processors/ItemsProcessor.h"
#include "game/economy/processors/Processors.h"
#include "game/economy/transactions/TransactionProcessor.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "tests/support/FixedSavegameWorld.h"

namespace {

using bench::AllocationCounter;
using namespace qf;

// Catalogue ids: the transaction names its items by these numbers, so each must match an entry in
// the catalogue below. kWindow is in the catalogue but not in the transaction.
constexpr int kCoins = 1;
constexpr int kLife = 2;
constexpr int kWindow = 3;

// A HUD counter nobody looks at.
class IdleHud : public IHudEnergyModel {
  public:
    // Both properties are null, so code given this HUD must not read through them.
    engine::rx::ReadOnlyReactiveProperty<int> DelayedAmount() const override { return nullptr; }
    engine::rx::ReadOnlyReactiveProperty<int> Amount() const override { return nullptr; }
    void Update() override {}
    void AddAmount(int) override {}
    void SubtractAmount(int) override {}
};

// The savegame context's pipeline: catalogue, the three processors over the coins record and the
// lives model, and the transaction processor with one listener.
void ProcessThreeItemTransaction(benchmark::State& state) {
    auto logger = std::make_shared<testing::QuietLogger>();
    auto clock = std::make_shared<testing::FixedTime>();
    auto disposer = std::make_shared<Disposer>();
    auto timers = std::make_shared<CountdownTimerFactory>(clock);
    auto config = std::make_shared<testing::FixedEnergy>();
    // One record shared by the energy model and the discounted model, so both work on the same
    // lives.
    auto energyPersistence = std::make_shared<EnergyPersistence>(EnergySavegame::Create(5));
    auto energy = std::make_shared<EnergyModel>(energyPersistence, clock, config, disposer, logger,
                                                std::make_shared<IdleHud>(), timers);
    energy->Initialize();
    auto discounted =
        std::make_shared<DiscountedEnergyModel>(energyPersistence, energy, clock, disposer, timers);
    auto currencies = std::make_shared<CurrenciesPersistence>(CurrenciesSavegame::Create(), logger);
    const Item coins(ItemType::Currencies, CurrencyType::Coins, DiscountedEnergyType::_1min);
    auto catalog = std::make_shared<ItemCatalog>(
        4,
        std::vector<ItemConfig>{
            {kCoins, coins, ""},
            {kLife, Item(ItemType::Energy, CurrencyType::Coins, DiscountedEnergyType::_1min), ""},
            {kWindow, Item(ItemType::DiscountedEnergy, CurrencyType::Coins, DiscountedEnergyType::_30min),
             ""}},
        nullptr);
    auto items = std::make_shared<ItemsProcessor>(
        std::vector<std::shared_ptr<IProcessor>>{std::make_shared<CurrenciesProcessor>(currencies),
                                                 std::make_shared<DiscountedEnergyProcessor>(discounted),
                                                 std::make_shared<EnergyProcessor>(energy)},
        catalog, logger);
    TransactionProcessor processor(items, logger);
    // Declared before the listener, which captures it by reference and adds to it during Process.
    long long published = 0;
    auto listener = processor.OnTransactionCompleted()->Subscribe(
        [&published](const TransactionData& data) { published += data.Payout()->size(); });

    // Lives are full, so the life is capped away and the balance stays put: every run is alike.
    const TransactionData transaction =
        TransactionData::Igp(MakeItemList({{kCoins, 7}}), MakeItemList({{kCoins, 7}, {kLife, 1}}));
    {
        // The inner block ends the counter's life before Dispose runs, so neither the setup above
        // nor the cleanup below falls within its scope.
        AllocationCounter counter(state);
        for (auto _ : state) {
            processor.Process(transaction);
            benchmark::DoNotOptimize(published);
        }
    }
    disposer->Dispose();
}
BENCHMARK(ProcessThreeItemTransaction);

}  // namespace

BENCHMARK_MAIN();
