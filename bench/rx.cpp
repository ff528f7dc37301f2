#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

// Every heap allocation of the process goes through here, so a benchmark can prove its steady state
// allocates nothing.
namespace {
std::atomic<std::size_t> allocations{0};

void* CountedAllocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return CountedAllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

using namespace engine::rx;

// Measures only the timed loop: setup allocations are not counted.
class AllocationCounter {
  public:
    explicit AllocationCounter(benchmark::State& state) : _state(state), _start(allocations.load()) {}
    ~AllocationCounter() {
        const auto counted = allocations.load() - _start;
        _state.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& _state;
    std::size_t _start;
};

void SubjectEmission(benchmark::State& state) {
    auto subject = std::make_shared<Subject<int>>();
    long long sum = 0;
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
