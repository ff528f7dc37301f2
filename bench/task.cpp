// Steady-state cost of resuming coroutines from the scheduler: many coroutines each waiting for the
// next frame in a loop, one frame per iteration. Counts global allocations over the timed loop; the
// target is none at all.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/task/Awaiters.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

namespace {
// Out of line, so the compiler does not pair a visible free with the replaced operator new.
[[gnu::noinline]] void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* memory) noexcept { std::free(memory); }
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }

namespace {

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
    const std::uint64_t allocationsBefore = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        RunFrame(scheduler);
        benchmark::DoNotOptimize(resumptions);
    }
    const std::uint64_t allocations = g_allocations.load(std::memory_order_relaxed) - allocationsBefore;
    const auto resumed = static_cast<double>(resumptions - resumedBefore);

    state.SetItemsProcessed(static_cast<std::int64_t>(resumed));
    state.counters["ns_per_resumption"] =
        benchmark::Counter(resumed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_resumption"] = static_cast<double>(allocations) / resumed;

    stop = true;
    RunFrame(scheduler);
}

void BM_NextFrameResumption(benchmark::State& state) { NextFrameResumption(state, false); }
void BM_NextFrameResumptionWithToken(benchmark::State& state) { NextFrameResumption(state, true); }

}  // namespace

BENCHMARK(BM_NextFrameResumption)->Arg(10000);
BENCHMARK(BM_NextFrameResumptionWithToken)->Arg(10000);

BENCHMARK_MAIN();
