/*
 * Times text formatting over a fixed mix of values. MixedValues draws the list once before the
 * timing starts, Format sends each value to the formatter call its kind stands for, and the
 * benchmark walks the whole list in every iteration and reports the time per value.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "engine/localization/LocalizationManager.h"
#include "engine/localization/LocalizationTable.h"
#include "game/ui/formatting/Formatter.h"

// What one screen refresh of the HUD and the shop formats: coins with and without grouping and
// icons, timers of every length, percentages, plus-amounts and translated timers, mixed the way
// a frame mixes them. Target: under 200 ns a value.
namespace {

struct Value {
    int kind;
    double number;
};

std::vector<Value> MixedValues(std::size_t count) {
    // The constant seed gives the same list on every run with the same standard library, so two
    // runs can be compared.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> kinds(0, 9);
    std::uniform_real_distribution<double> amounts(0, 2'000'000);
    std::uniform_real_distribution<double> seconds(-10, 200'000);
    std::vector<Value> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int kind = kinds(random);
        // Kinds 0 to 3 get amounts and 4 to 9 get seconds, so this split must stay in step with
        // the cases in Format. Seconds go down to -10, which covers timers that have run out.
        values.push_back({kind, kind < 4 ? amounts(random) : seconds(random)});
    }
    return values;
}

std::string Format(const Value& value) {
    using qf::Formatter;
    switch (value.kind) {
        case 0:
            return Formatter::Coins(value.number, true, false);
        case 1:
            return Formatter::Coins(static_cast<int>(value.number), false, true);
        case 2:
            return Formatter::Score(value.number);
        case 3:
            return Formatter::PlusAmount(static_cast<int>(value.number));
        case 4:
            return Formatter::LevelTime(value.number);
        case 5:
            return Formatter::LongTime(value.number);
        case 6:
            return Formatter::ShorTime(value.number, true);
        case 7:
            return Formatter::LivesTimeLeft(value.number);
        case 8:
            // Kind 8 draws from the seconds, so dividing by their upper bound gives a share:
            // 50'000 becomes 0.25.
            return Formatter::Percent(static_cast<float>(value.number / 200'000));
        default:
            return Formatter::EndsIn(value.number);
    }
}

void FormatterMixedValues(benchmark::State& state) {
    auto& localization = engine::localization::LocalizationManager::Shared();
    localization.AddTable(engine::localization::LocalizationTable(
        "en", "English", {{"full", "Full"}, {"timer_ends_in", "Ends in {0}"}}));
    const std::vector<Value> values = MixedValues(10'000);
    std::size_t characters = 0;
    for (auto _ : state) {
        for (const Value& value : values) {
            std::string text = Format(value);
            characters += text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
    // Rate and invert together turn values per second into seconds per value: 1'000'000 values in
    // 0.2 s show as 200 ns.
    state.counters["s/value"] = benchmark::Counter(static_cast<double>(state.iterations() * values.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(characters);
}

}  // namespace

// One iteration formats 10'000 values, so 200 ns a value shows as 2 ms.
BENCHMARK(FormatterMixedValues)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
