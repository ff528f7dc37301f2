/*
 * Measures what the container costs per call, in time and in allocations: a shared instance, the
 * same one asked for from two containers further down, a new object with three dependencies, and a
 * factory call. Each benchmark builds its own root with MakeRoot, does its setup before the loop
 * and then repeats a single call.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounting.h"
#include "engine/di/Container.h"
#include "engine/di/Factory.h"

namespace {

using bench::AllocationCounter;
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

// Mixes one dependency from the container with two values from the caller, which is the case the
// factory benchmark needs.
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
    // The one binding without AsSingle, so the transient benchmark gets a new Presenter from each
    // resolve.
    root->Bind<IPresenter>().To<Presenter>();
    root->BindInterfacesTo<engine::di::FactoryOf<int, std::string, IPresenter, Labelled>>().AsSingle();
    // The singles are created here, so the loops measure looking them up and not building them.
    root->Resolve<IClock>();
    root->Resolve<ILog>();
    root->Resolve<IStore>();
    return root;
}

void BM_ResolveSingle(benchmark::State& state) {
    auto root = MakeRoot();
    {
        // The inner braces end the counter before DropInstances, so the clean-up stays out of its
        // count.
        AllocationCounter counter(state);
        for (auto _ : state) {
            auto clock = root->Resolve<IClock>();
            benchmark::DoNotOptimize(clock.get());
        }
    }
    root->DropInstances();
}
BENCHMARK(BM_ResolveSingle);

// A scene asking for a root service walks two parents.
void BM_ResolveSingleFromGrandchild(benchmark::State& state) {
    auto root = MakeRoot();
    auto scene = root->CreateSubContainer()->CreateSubContainer();
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            auto clock = scene->Resolve<IClock>();
            benchmark::DoNotOptimize(clock.get());
        }
    }
    root->DropInstances();
}
BENCHMARK(BM_ResolveSingleFromGrandchild);

void BM_ResolveTransientWithThreeDependencies(benchmark::State& state) {
    auto root = MakeRoot();
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // The pointer dies at the end of each round, so the time covers destroying the
            // Presenter as well as building it.
            auto presenter = root->Resolve<IPresenter>();
            benchmark::DoNotOptimize(presenter.get());
        }
    }
    root->DropInstances();
}
BENCHMARK(BM_ResolveTransientWithThreeDependencies);

void BM_FactoryCreateWithTwoArguments(benchmark::State& state) {
    auto root = MakeRoot();
    auto factory = root->Resolve<engine::di::IFactory<IPresenter, int, std::string>>();
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            // 3 and "hud" become Labelled's size and name, while the clock comes from the
            // container. The string is built inside the loop, so its cost is part of the time.
            auto presenter = factory->Create(3, std::string("hud"));
            benchmark::DoNotOptimize(presenter.get());
        }
    }
    root->DropInstances();
}
BENCHMARK(BM_FactoryCreateWithTwoArguments);

}  // namespace

BENCHMARK_MAIN();
