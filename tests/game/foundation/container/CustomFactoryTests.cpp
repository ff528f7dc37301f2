/*
 * Checks that a factory template can build an object from the arguments of a Create call together
 * with services taken from the container. The tests bind a factory by its interfaces, resolve it
 * through one of them and compare the text of the built object. The fixture binds one shared clock
 * before a test body runs, and the 9 it holds turns up in the expected texts only if injection
 * took place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"
#include "engine/di/Factory.h"
#include "game/foundation/container/CustomFactory.h"

namespace qf {
namespace {

struct Clock {
    int Now = 9;
};

class IGreeting {
  public:
    virtual ~IGreeting() = default;
    virtual std::string Text() const = 0;
};

class Greeting : public IGreeting {
  public:
    // The injected clock stands between the two ints, so call arguments and services cannot simply
    // be joined end to end. Create("guard", 1, 2) must give first = 1 and second = 2, hence "guard
    // 1 2 at 9". The clock is dereferenced here and must not be null.
    Greeting(std::string name, int first, std::shared_ptr<Clock> clock, int second)
        : _text(name + " " + std::to_string(first) + " " + std::to_string(second) + " at " +
                std::to_string(clock->Now)) {}

    std::string Text() const override { return _text; }
    void Finish() { _text += " finished"; }

  private:
    std::string _text;
};

class PlainGreeting : public IGreeting {
  public:
    explicit PlainGreeting(std::shared_ptr<Clock> clock) : _now(clock->Now) {}
    std::string Text() const override { return "hello at " + std::to_string(_now); }

  private:
    int _now;
};

using GreetingFactory = CustomFactory<std::string, int, int, IGreeting, Greeting>;

// Adds no members, only a distinct type to resolve by. The virtual base is shared with
// GreetingFactory inside FinishingFactory, so the Create inherited from there also serves this
// interface.
class IGreetingFactory : public virtual engine::di::IFactory<IGreeting, std::string, int, int> {};

// A nested-factory shape: its own interface, plus a post-construction step.
class FinishingFactory : public GreetingFactory, public IGreetingFactory {
  public:
    using Interfaces = std::tuple<IGreetingFactory>;
    using GreetingFactory::GreetingFactory;

  protected:
    // Receives the concrete type, which is why Finish can be called although IGreeting lacks it.
    void OnCreated(Greeting& created) override { created.Finish(); }
};

class CustomFactoryTest : public ::testing::Test {
  protected:
    CustomFactoryTest() { _container->BindInstance(std::make_shared<Clock>()); }

    std::shared_ptr<engine::di::Container> _container = engine::di::Container::Create();
};

TEST_F(CustomFactoryTest, MixesCallArgumentsInCallOrderWithInjectedServices) {
    _container->BindInterfacesTo<GreetingFactory>().AsSingle();

    auto factory = _container->Resolve<engine::di::IFactory<IGreeting, std::string, int, int>>();

    EXPECT_EQ(factory->Create("guard", 1, 2)->Text(), "guard 1 2 at 9");
    // Compares pointers, not texts: AsSingle makes the factory single, but equal arguments still
    // build separate objects.
    EXPECT_NE(factory->Create("guard", 1, 2), factory->Create("guard", 1, 2));
}

TEST_F(CustomFactoryTest, WithoutArgumentsEverythingIsInjected) {
    _container->BindInterfacesTo<CustomFactory<IGreeting, PlainGreeting>>().AsSingle();

    auto factory = _container->Resolve<engine::di::IFactory<IGreeting>>();

    EXPECT_EQ(factory->Create()->Text(), "hello at 9");
}

TEST_F(CustomFactoryTest, ANestedFactoryIsReachedByItsOwnInterfaceAndRunsItsStep) {
    _container->BindInterfacesTo<FinishingFactory>().AsSingle();

    auto factory = _container->Resolve<IGreetingFactory>();

    EXPECT_EQ(factory->Create("cook", 3, 4)->Text(), "cook 3 4 at 9 finished");
}

TEST_F(CustomFactoryTest, AFactoryThatOutlivesItsContainerFails) {
    _container->BindInterfacesTo<GreetingFactory>().AsSingle();
    auto factory = _container->Resolve<engine::di::IFactory<IGreeting, std::string, int, int>>();

    // The factory does not keep the container alive. With it gone the clock cannot be injected, so
    // Create has to throw.
    _container.reset();

    EXPECT_THROW(factory->Create("late", 0, 0), engine::di::ContainerError);
}

}  // namespace
}  // namespace qf
