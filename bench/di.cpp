#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/di/Container.h"
#include "engine/di/Factory.h"

// Every heap allocation of the process goes through here, so the report shows what one
// resolution costs in allocations.
namespace {
std::atomic<std::size_t> g_allocations{0};

void* CountedAllocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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

using engine::di::Container;

class IClock {
  public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
class Clock : public IClock {
  public:
    int Now() const override { return 1; }
};

class ILog {
  public:
    virtual ~ILog() = default;
};
class Log : public ILog {};

class IStore {
  public:
    virtual ~IStore() = default;
};
class Store : public IStore {};

class IPresenter {
  public:
    virtual ~IPresenter() = default;
};

class Presenter : public IPresenter {
  public:
    Presenter(std::shared_ptr<IClock> clock, std::shared_ptr<ILog> log, std::shared_ptr<IStore> store)
        : _clock(std::move(clock)), _log(std::move(log)), _store(std::move(store)) {}

  private:
    std::shared_ptr<IClock> _clock;
    std::shared_ptr<ILog> _log;
    std::shared_ptr<IStore> _store;
};

class Labelled : public IPresenter {
  public:
    Labelled(std::shared_ptr<IClock> clock, int size, std::string name)
        : _clock(std::move(clock)), _size(size), _name(std::move(name)) {}

  private:
    std::shared_ptr<IClock> _clock;
    int _size;
    std::string _name;
};

std::shared_ptr<Container> MakeRoot() {
    auto root = Container::Create();
    root->Bind<IClock>().To<Clock>().AsSingle();
    root->Bind<ILog>().To<Log>().AsSingle();
    root->Bind<IStore>().To<Store>().AsSingle();
    root->Bind<IPresenter>().To<Presenter>();
    root->BindInterfacesTo<engine::di::FactoryOf<int, std::string, IPresenter, Labelled>>().AsSingle();
    root->Resolve<IClock>();
    root->Resolve<ILog>();
    root->Resolve<IStore>();
    return root;
}

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_ResolveSingle(benchmark::State& state) {
    auto root = MakeRoot();
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        auto clock = root->Resolve<IClock>();
        benchmark::DoNotOptimize(clock.get());
    }
    ReportAllocations(state, before);
    root->DropInstances();
}
BENCHMARK(BM_ResolveSingle);

// A scene asking for a root service walks two parents.
void BM_ResolveSingleFromGrandchild(benchmark::State& state) {
    auto root = MakeRoot();
    auto scene = root->CreateSubContainer()->CreateSubContainer();
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        auto clock = scene->Resolve<IClock>();
        benchmark::DoNotOptimize(clock.get());
    }
    ReportAllocations(state, before);
    root->DropInstances();
}
BENCHMARK(BM_ResolveSingleFromGrandchild);

void BM_ResolveTransientWithThreeDependencies(benchmark::State& state) {
    auto root = MakeRoot();
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        auto presenter = root->Resolve<IPresenter>();
        benchmark::DoNotOptimize(presenter.get());
    }
    ReportAllocations(state, before);
    root->DropInstances();
}
BENCHMARK(BM_ResolveTransientWithThreeDependencies);

void BM_FactoryCreateWithTwoArguments(benchmark::State& state) {
    auto root = MakeRoot();
    auto factory = root->Resolve<engine::di::IFactory<IPresenter, int, std::string>>();
    const std::size_t before = g_allocations;
    for (auto _ : state) {
        auto presenter = factory->Create(3, std::string("hud"));
        benchmark::DoNotOptimize(presenter.get());
    }
    ReportAllocations(state, before);
    root->DropInstances();
}
BENCHMARK(BM_FactoryCreateWithTwoArguments);

}  // namespace

BENCHMARK_MAIN();
