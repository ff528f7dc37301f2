// Frame cost of the tween manager with many running tweens. Steady-state frames must not touch
// the heap: the counting operator new below reports allocations per frame (target 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/Tweens.h"

// GCC 12 sees through the replaced operators and flags malloc/free pairs it cannot match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using namespace engine::tween;

constexpr float kFrame = 1.0f / 60;

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.load() - before) /
                                                        static_cast<double>(state.iterations()));
}

// One iteration is one manager Update over `count` endless float tweens with mixed eases and loops.
void BM_RunningFloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    TweenManager::CurrentScope scope(manager);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* target = &values[static_cast<std::size_t>(i)];
        auto tween = To([target] { return *target; }, [target](float v) { *target = v; }, 1.0f,
                        0.5f + static_cast<float>(i % 7) * 0.25f);
        tween->SetEase(static_cast<Ease>(i % (static_cast<int>(kLastEase) + 1)))
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart)
            .SetUpdate(i % 3 == 0);
    }
    manager.Update(kFrame, kFrame);  // starts them all: reads every start value once
    const long long before = allocations.load();
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RunningFloatTweens)->Arg(1000);

// The same number of float tweens, ten to a sequence with a callback, so the timeline walk counts.
void BM_RunningSequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager manager;
    TweenManager::CurrentScope scope(manager);
    std::vector<float> values(static_cast<std::size_t>(count));
    int callbacks = 0;
    for (int s = 0; s < count / 10; ++s) {
        auto sequence = Sequence();
        for (int i = 0; i < 10; ++i) {
            float* target = &values[static_cast<std::size_t>(s * 10 + i)];
            auto tween = To([target] { return *target; }, [target](float v) { *target = v; }, 1.0f, 0.5f);
            if (i % 2) {
                sequence->Join(tween);
            } else {
                sequence->Append(tween);
            }
        }
        sequence->AppendCallback([&callbacks] { ++callbacks; }).SetLoops(-1, LoopType::Yoyo);
    }
    manager.Update(kFrame, kFrame);
    // One full yoyo round trip, so every element has started and the loop ends have been crossed.
    for (int i = 0; i < 600; ++i) manager.Update(kFrame, kFrame);
    const long long before = allocations.load();
    for (auto _ : state) {
        manager.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_RunningSequences)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
