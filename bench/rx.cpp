/*
 * Measures what one emission costs in the reactive types, and whether it allocates. Each benchmark
 * builds its source and a first subscription before an AllocationCounter opens around the timed
 * loop, so that setup stays out of the figures. In the emission benchmarks the subscribers add
 * into a local sum, which is handed to DoNotOptimize so the compiler cannot drop the work.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace {

using bench::AllocationCounter;
using namespace engine::rx;

void SubjectEmission(benchmark::State& state) {
    auto subject = std::make_shared<Subject<int>>();
    long long sum = 0;
    // Declared after sum and so destroyed before it, since the callbacks hold a reference to sum.
    std::vector<DisposablePtr> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(subject->Subscribe([&sum](const int& value) { sum += value; }));
    int value = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            subject->OnNext(++value);
            benchmark::DoNotOptimize(sum);
        }
    }
    // Items are deliveries, not emissions: with 100 subscribers one OnNext counts as 100 items,
    // which makes the two sizes comparable per subscriber.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SubjectEmission)->Arg(1)->Arg(100);

void ReactivePropertySetAlternating(benchmark::State& state) {
    ReactiveProperty<int> property(0);
    long long sum = 0;
    auto subscription = property.Subscribe([&sum](const int& value) { sum += value; });
    int value = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // Flips between 1 and 0, starting from a property that holds 0, so no Set repeats the
            // current value and gets away without notifying.
            value ^= 1;
            property.Set(value);
            benchmark::DoNotOptimize(sum);
        }
    }
}
BENCHMARK(ReactivePropertySetAlternating);

void CombineLatestOfFourOneSourceEmits(benchmark::State& state) {
    std::vector<std::shared_ptr<Subject<int>>> sources;
    for (int i = 0; i < 4; ++i) sources.push_back(std::make_shared<Subject<int>>());
    long long sum = 0;
    auto combined = CombineLatest(sources[0], sources[1], sources[2], sources[3],
                                  [](int a, int b, int c, int d) { return a + b + c + d; });
    auto subscription = combined->Subscribe([&sum](const int& value) { sum += value; });
    // A combination has no result until all its sources have emitted. After this round one
    // emission from a single source is enough to produce a new sum, such as 1 + 1 + 5 + 1 = 8.
    for (auto& source : sources) source->OnNext(1);
    int value = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            sources[2]->OnNext(++value);
            benchmark::DoNotOptimize(sum);
        }
    }
}
BENCHMARK(CombineLatestOfFourOneSourceEmits);

void WhereSelectChainEmission(benchmark::State& state) {
    auto subject = std::make_shared<Subject<int>>();
    long long sum = 0;
    // The loop sends 1, 2, 3 and so on. Odd values stop at Where, while even ones go on and are
    // doubled (2 arrives as 4), so the time is the average of a rejected and a delivered value.
    auto stream = Select(Where(subject, [](int v) { return (v & 1) == 0; }), [](int v) { return v * 2; });
    auto subscription = stream->Subscribe([&sum](const int& value) { sum += value; });
    int value = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            subject->OnNext(++value);
            benchmark::DoNotOptimize(sum);
        }
    }
}
BENCHMARK(WhereSelectChainEmission);

// Not a steady-state path; shows what one subscription costs.
void SubscribeAndDispose(benchmark::State& state) {
    auto subject = std::make_shared<Subject<int>>();
    // Keeps one subscriber in place, so the loop adds and removes a second one and the subject
    // never becomes empty.
    auto keep = subject->Subscribe([](const int&) {});
    long long sum = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            auto subscription = subject->Subscribe([&sum](const int& value) { sum += value; });
            subscription->Dispose();
        }
    }
}
BENCHMARK(SubscribeAndDispose);

}  // namespace

BENCHMARK_MAIN();
