// Frame cost of the tween manager with many running tweens. Steady-state frames must not touch
// the heap: allocations are reported per frame (target 0).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/tween/Tweens.h"

namespace {

using bench::AllocationCounter;
using namespace engine::tween;

constexpr float kFrame = 1.0f / 60;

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
    {
        AllocationCounter counter(state, "allocs/frame");
        for (auto _ : state) {
            manager.Update(kFrame, kFrame);
            benchmark::DoNotOptimize(values.data());
        }
    }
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
    {
        AllocationCounter counter(state, "allocs/frame");
        for (auto _ : state) {
            manager.Update(kFrame, kFrame);
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_RunningSequences)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
