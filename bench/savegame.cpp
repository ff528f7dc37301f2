// The savegame's hot paths: writing the text, reading it back into records, and a whole save to
// disk (both files, each through a temporary file, fsync and rename), which runs at every scene
// switch and must not show as a hitch.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/rx/Subject.h"
#include "game/economy/IEnergyConfig.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/json/JsonConvert.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameDataFactory.h"
#include "game/persistence/savegame/SavegameFactory.h"
#include "game/persistence/savegame/SavegameJsonConverter.h"
#include "game/persistence/savegame/SavegameMetadataFactory.h"
#include "game/persistence/savegame/SavegameService.h"
#include "game/persistence/savegame/migrations/SavegameMigrator.h"
#include "tests/support/FixedSavegameWorld.h"

namespace {

using namespace qf;
using engine::time::DateTimeOffset;
using engine::time::TimeSpan;

using qf::testing::DevicePlatform;
using qf::testing::FixedEnergy;
using qf::testing::FixedTime;
using qf::testing::QuietLogger;

// A savegame service over a data folder of its own, holding the document of a player some weeks in.
struct Fixture {
    Fixture() {
        // mkdtemp writes the final name over the six X characters, so it needs a writable string
        // and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-savegame-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        // Comes before the preferences and the service are built, so that anything asking for the
        // data folder during their construction already gets the temporary one.
        engine::device::DataFolder::SetOverride(folder);
        engine::device::DeviceInfo::ConfigureInstance(folder);

        auto logger = std::make_shared<QuietLogger>();
        preferences =
            std::make_shared<PreferencesManager>(std::make_shared<engine::device::PreferenceStore>(folder));
        converter = std::make_shared<SavegameJsonConverter>(std::make_shared<DevicePlatform>());
        auto factory = std::make_shared<SavegameFactory>(
            std::make_shared<SavegameDataFactory>(std::make_shared<FixedEnergy>()),
            std::make_shared<SavegameMetadataFactory>(std::make_shared<FixedTime>()));
        // The migrator gets an empty list of migrations, so the load benchmark includes the call
        // into it but no migration's own work.
        service = std::make_shared<SavegameService>(
            converter, factory,
            std::make_shared<SavegameMigrator>(std::vector<std::shared_ptr<ISavegameMigration>>{}, logger),
            preferences, logger);

        // The fields are changed in place in the document the service holds, so the serialize and
        // save benchmarks work on the filled-in player and not on a fresh one.
        auto& savegame = *service->Savegame();
        savegame.Data->Currencies->Currencies[CurrencyType::Coins] = 12'450;
        auto& energy = *savegame.Data->Energy;
        energy.CurrentAmount = 3;
        energy.AdRefillsPerformed = 2;
        // This time has a fraction of a second and the next one has none, so the text contains
        // both kinds.
        energy.RefillStartedUtc = DateTimeOffset(2024, 7, 1, 9, 12, 44, 123, TimeSpan::Zero);
        energy.DiscountedEnergyFinishUtc = DateTimeOffset(2024, 7, 1, 10, 0, 0, TimeSpan::Zero);
        auto& iaps = *savegame.Data->Iaps;
        // Eight purchases with the ids 10 to 80 and the amounts 1 to 8: package 3 becomes id 30
        // with amount 3. The offers below take the ids 100 to 103.
        for (int package = 1; package <= 8; ++package) iaps.PurchasedIapIdToAmount[package * 10] = package;
        for (int offer = 100; offer < 104; ++offer) {
            iaps.ProgressionOffers[offer] = {ProgressionOfferState::Finished,
                                             DateTimeOffset(2024, 6, 1, 8, 0, 0, TimeSpan::Zero)};
        }
        iaps.NoAdsEnabled = true;
        savegame.Data->Analytics->LastSessionNumber = 57;
        // More than a day (1 day, 2 hours and 30 minutes), so the value has a day part as well.
        savegame.Metadata->TotalPlayTime = TimeSpan::FromHours(26.5);
        // Has to stay last: the text is a snapshot, and a field set after it would be missing from
        // what the parse and load benchmarks read.
        text = converter->Serialize(savegame);
    }
    ~Fixture() {
        // The override goes before the folder does, so the data folder never points at a deleted
        // directory. The error_code overload below reports a failed removal without throwing,
        // which a destructor must not do.
        engine::device::DataFolder::SetOverride(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
    std::shared_ptr<PreferencesManager> preferences;
    std::shared_ptr<SavegameJsonConverter> converter;
    std::shared_ptr<SavegameService> service;
    std::string text;
};

// Built on the first call and kept until the process exits. The benchmarks call it ahead of their
// loops, so the setup is not timed, but they all share one service, one folder and one set of
// preferences: what one benchmark changes, the next one finds.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_SavegameSerialize(benchmark::State& state) {
    auto& fixture = Shared();
    const Savegame& savegame = *fixture.service->Savegame();
    for (auto _ : state) benchmark::DoNotOptimize(fixture.converter->Serialize(savegame));
    // The size of the text made during setup, shown beside the time for scale. It is a plain
    // value, not a rate.
    state.counters["bytes"] = static_cast<double>(fixture.text.size());
}
BENCHMARK(BM_SavegameSerialize);

// Parse, migrate, complete and map: the whole of Load for a good text.
void BM_SavegameParseAndMap(benchmark::State& state) {
    auto& fixture = Shared();
    for (auto _ : state) {
        auto savegame = fixture.service->Load(fixture.text, nullptr);
        // A load that fails could give up early and look fast, so a null result turns the run into
        // an error instead of a good time.
        if (!savegame) state.SkipWithError("the typical savegame did not load");
        benchmark::DoNotOptimize(savegame);
    }
}
BENCHMARK(BM_SavegameParseAndMap);

// Parses the same text as the benchmark above but stops at the JSON value. The difference between
// the two is roughly the cost of migrating, completing and mapping.
void BM_SavegameParseOnly(benchmark::State& state) {
    auto& fixture = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(JsonConvert::Parse(fixture.text));
}
BENCHMARK(BM_SavegameParseOnly);

// Both files durably on disk, preferences unchanged (the common case between two saves).
void BM_SavegameFullSave(benchmark::State& state) {
    auto& fixture = Shared();
    // One save off the clock writes out any preference change left by the setup or by another
    // benchmark on the shared fixture, so the timed saves start with unchanged preferences.
    fixture.service->Save();
    for (auto _ : state) fixture.service->Save();
}
BENCHMARK(BM_SavegameFullSave)->Unit(benchmark::kMillisecond);

// The same with a changed preference, which the save flushes as a third file.
void BM_SavegameFullSaveWithPreferences(benchmark::State& state) {
    auto& fixture = Shared();
    int value = 0;
    for (auto _ : state) {
        // Counting up gives each iteration a value different from the one before, so there is a
        // change to flush every time. Setting a constant would measure the plain save again after
        // the first round.
        fixture.preferences->SetInt("Bench.Value", ++value);
        fixture.service->Save();
    }
}
BENCHMARK(BM_SavegameFullSaveWithPreferences)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
