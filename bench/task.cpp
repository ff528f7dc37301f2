// Steady-state cost of resuming coroutines from the scheduler: many coroutines each waiting for the
// next frame in a loop, one frame per iteration. Counts global allocations over the timed loop; the
// target is none at all.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/task/Awaiters.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

namespace {

using bench::AllocationCounter;
using engine::task::CancellationToken;
using engine::task::CancellationTokenSource;
using engine::task::NextFrame;
using engine::task::Scheduler;
using engine::task::Task;
using engine::task::Timing;

Task<> WaitEachFrame(const bool& stop, std::uint64_t& resumptions, CancellationToken token) {
    while (!stop) {
        co_await NextFrame(Timing::Update, token);
        ++resumptions;
    }
}

void RunFrame(Scheduler& scheduler) {
    constexpr float kDelta = 1.0f / 60;
    scheduler.AdvanceTime(kDelta, kDelta, kDelta);
    scheduler.RunPhase(Timing::Update);
}

void NextFrameResumption(benchmark::State& state, bool withToken) {
    const auto coroutines = static_cast<std::size_t>(state.range(0));
    Scheduler scheduler;
    Scheduler::CurrentGuard guard(scheduler);
    CancellationTokenSource source;
    const CancellationToken token = withToken ? source.Token() : CancellationToken::None();
    bool stop = false;
    std::uint64_t resumptions = 0;
    std::vector<Task<>> tasks;
    tasks.reserve(coroutines);
    for (std::size_t i = 0; i < coroutines; ++i) tasks.push_back(WaitEachFrame(stop, resumptions, token));
    // Two frames let both of the phase's queue buffers reach their working size.
    RunFrame(scheduler);
    RunFrame(scheduler);

    const std::uint64_t resumedBefore = resumptions;
    AllocationCounter allocations(state, "allocs_per_resumption");
    for (auto _ : state) {
        RunFrame(scheduler);
        benchmark::DoNotOptimize(resumptions);
    }
    const auto resumed = static_cast<double>(resumptions - resumedBefore);
    allocations.RecordPer(resumed);

    state.SetItemsProcessed(static_cast<std::int64_t>(resumed));
    state.counters["ns_per_resumption"] =
        benchmark::Counter(resumed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    stop = true;
    RunFrame(scheduler);
}

void BM_NextFrameResumption(benchmark::State& state) { NextFrameResumption(state, false); }
void BM_NextFrameResumptionWithToken(benchmark::State& state) { NextFrameResumption(state, true); }

}  // namespace

BENCHMARK(BM_NextFrameResumption)->Arg(10000);
BENCHMARK(BM_NextFrameResumptionWithToken)->Arg(10000);

BENCHMARK_MAIN();
