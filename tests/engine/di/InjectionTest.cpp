/*
 * Checks how the container fills constructor parameters. A parameter takes an unused argument of
 * its exact type if there is one, a string literal counting as std::string, and falls back to a
 * binding otherwise; an argument left over is an error. The fixture binds a clock, a log and two
 * plugins, and tests build small classes that store what they receive, so that the fields show
 * where a value came from. The same matching is then tried with arguments stored in a binding,
 * lists made at run time, explicit dependency lists and factories.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Factory.h"
#include "engine/di/RuntimeArguments.h"

namespace engine::di {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class IClock {
  public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};

// The value 42 marks the clock bound by the fixture; OtherClock returns 7, so a test can tell
// which of the two was injected.
class FixedClock : public IClock {
  public:
    int Now() const override { return 42; }
};

class ILog {
  public:
    virtual ~ILog() = default;
};

class Log : public ILog {};

class IPlugin {
  public:
    virtual ~IPlugin() = default;
    virtual int Order() const = 0;
};

// The number makes each instantiation a separate type, and Order tells which one was injected.
template <int N>
class Plugin : public IPlugin {
  public:
    int Order() const override { return N; }
};

enum class Mode { Calm, Alert };

struct Tuning {
    int speed = 0;
};

// Every supported parameter form in one constructor, eight parameters.
class Everything {
  public:
    Everything(std::shared_ptr<IClock> clock, const std::shared_ptr<ILog>& log, int count, std::string name,
               Mode mode, std::function<int()> callback, const Tuning& tuning,
               const std::vector<std::shared_ptr<IPlugin>>& plugins)
        : clock(std::move(clock)),
          log(log),
          count(count),
          name(std::move(name)),
          mode(mode),
          callback(std::move(callback)),
          tuning(tuning),
          plugins(plugins) {}

    std::shared_ptr<IClock> clock;
    std::shared_ptr<ILog> log;
    int count;
    std::string name;
    Mode mode;
    std::function<int()> callback;
    Tuning tuning;
    std::vector<std::shared_ptr<IPlugin>> plugins;
};

class InjectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        container->Bind<IClock>().To<FixedClock>().AsSingle();
        container->Bind<ILog>().To<Log>().AsSingle();
        // Two bindings of one interface may stand side by side; a vector parameter collects both,
        // in binding order.
        container->Bind<IPlugin>().To<Plugin<1>>();
        container->Bind<IPlugin>().To<Plugin<2>>();
    }

    std::shared_ptr<Container> container = Container::Create();
};

TEST_F(InjectionTest, EveryParameterFormIsProvided) {
    // The arguments below come in another order than the parameters: Mode fills the fifth, 5 the
    // third, the callback the sixth and the literal the fourth. Clock, log, tuning and plugins are
    // left to the bindings.
    container->Bind<Tuning>().FromInstance(std::make_shared<Tuning>(Tuning{3}));
    auto built =
        container->Instantiate<Everything>(Mode::Alert, 5, std::function<int()>([] { return 8; }), "guard");

    EXPECT_EQ(built->clock, container->Resolve<IClock>());
    EXPECT_EQ(built->log, container->Resolve<ILog>());
    EXPECT_EQ(built->count, 5);
    EXPECT_EQ(built->name, "guard");
    EXPECT_EQ(built->mode, Mode::Alert);
    EXPECT_EQ(built->callback(), 8);
    EXPECT_EQ(built->tuning.speed, 3);
    std::vector<int> orders;
    for (const auto& plugin : built->plugins) orders.push_back(plugin->Order());
    EXPECT_THAT(orders, ElementsAre(1, 2));
}

TEST_F(InjectionTest, ValueParametersFallBackToValueBindings) {
    container->Bind<int>().FromInstance(std::make_shared<int>(11));
    container->Bind<std::string>().FromInstance(std::make_shared<std::string>("bound"));
    container->Bind<Mode>().FromInstance(std::make_shared<Mode>(Mode::Calm));
    container->Bind<Tuning>().FromInstance(std::make_shared<Tuning>(Tuning{1}));
    container->Bind<std::function<int()>>().FromInstance(
        std::make_shared<std::function<int()>>([] { return 4; }));
    // A string is both passed and bound, and the argument wins: name is "given", not "bound". The
    // count has no argument and takes the bound 11.
    auto built = container->Instantiate<Everything>(std::string("given"));
    EXPECT_EQ(built->count, 11);
    EXPECT_EQ(built->name, "given");
    EXPECT_EQ(built->callback(), 4);
}

class Labelled {
  public:
    Labelled(int number, std::string label, std::shared_ptr<IClock> clock)
        : number(number), label(std::move(label)), clock(std::move(clock)) {}
    int number;
    std::string label;
    std::shared_ptr<IClock> clock;
};

// The clock between the two numbers shows that int arguments are counted among int parameters and
// not by position.
class TwoNumbers {
  public:
    TwoNumbers(int first, std::shared_ptr<IClock> clock, int second)
        : first(first), second(second), clock(clock) {}
    int first;
    int second;
    std::shared_ptr<IClock> clock;
};

// Each case carries its own build call, since the argument types differ from case to case and a
// plain table could not hold them; the other fields are the case name and the expected results.
struct ArgumentCase {
    const char* name;
    std::function<std::shared_ptr<Labelled>(Container&)> build;
    int number;
    std::string label;
    int clockNow;
};

// Deriving from InjectionTest gives every case a new container, so the binding added by the last
// case cannot reach the others.
class ArgumentMatching : public InjectionTest, public ::testing::WithParamInterface<ArgumentCase> {};

class OtherClock : public IClock {
  public:
    int Now() const override { return 7; }
};

TEST_P(ArgumentMatching, ArgumentsGoToTheParameterOfTheirType) {
    auto built = GetParam().build(*container);
    EXPECT_EQ(built->number, GetParam().number);
    EXPECT_EQ(built->label, GetParam().label);
    EXPECT_EQ(built->clock->Now(), GetParam().clockNow);
}

INSTANTIATE_TEST_SUITE_P(
    Injection, ArgumentMatching,
    ::testing::Values(ArgumentCase{"InParameterOrder",
                                   [](Container& c) { return c.Instantiate<Labelled>(3, std::string("a")); },
                                   3, "a", 42},
                      ArgumentCase{"InReverseOrder",
                                   [](Container& c) { return c.Instantiate<Labelled>(std::string("b"), 4); },
                                   4, "b", 42},
                      ArgumentCase{"StringLiteralIsAString",
                                   [](Container& c) { return c.Instantiate<Labelled>("c", 5); }, 5, "c", 42},
                      ArgumentCase{"ServiceArgumentBeatsTheBinding",
                                   [](Container& c) {
                                       // Converted to the parameter's own pointer type because
                                       // matching is by exact type. The clock then reads 7, not
                                       // 42.
                                       return c.Instantiate<Labelled>(
                                           std::shared_ptr<IClock>(std::make_shared<OtherClock>()), 6, "d");
                                   },
                                   6, "d", 7},
                      ArgumentCase{"BindingArguments",
                                   [](Container& c) {
                                       // Here the arguments travel with the binding and are used
                                       // when Resolve builds the object.
                                       c.BindSelf<Labelled>().WithArguments(std::string("e"), 9);
                                       return c.Resolve<Labelled>();
                                   },
                                   9, "e", 42}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InjectionTest, ArgumentsOfOneTypeFillParametersInOrder) {
    auto built = container->Instantiate<TwoNumbers>(1, 2);
    EXPECT_EQ(built->first, 1);
    EXPECT_EQ(built->second, 2);
}

TEST_F(InjectionTest, EachArgumentIsUsedOnce) {
    // The one int goes to the first parameter; the second must come from a binding.
    EXPECT_THAT([&] { container->Instantiate<TwoNumbers>(1); },
                ::testing::ThrowsMessage<ContainerError>(HasSubstr("No binding for int")));
    container->Bind<int>().FromInstance(std::make_shared<int>(20));
    // The argument 1 is spent on first, so second gets the bound 20; a reused argument would give
    // 1.
    auto built = container->Instantiate<TwoNumbers>(1);
    EXPECT_EQ(built->first, 1);
    EXPECT_EQ(built->second, 20);
}

TEST_F(InjectionTest, UnusedArgumentIsAnError) {
    // The 1 and "x" fill number and label and the clock is bound, which leaves 2.5 with no
    // parameter to go to.
    EXPECT_THAT([&] { container->Instantiate<Labelled>(1, "x", 2.5); },
                ::testing::ThrowsMessage<ContainerError>(HasSubstr("Unused argument of type double")));
    // Matching is by exact type: a long does not fill an int.
    EXPECT_THROW(container->Instantiate<Labelled>(1L, "x"), ContainerError);
}

// A list built at run time follows the same matching rules and can serve several builds.
TEST_F(InjectionTest, RuntimeArgumentListsMatchByTypeAndAreReusable) {
    const RuntimeArguments arguments{std::string("runtime"), 7};
    auto first = InstantiateWithArguments<Labelled>(*container, arguments);
    // The first build must copy from the list: had it moved the string out, this label would be
    // lost.
    auto second = InstantiateWithArguments<Labelled>(*container, arguments);
    EXPECT_EQ(first->number, 7);
    EXPECT_EQ(second->label, "runtime");
    EXPECT_THROW(InstantiateWithArguments<Labelled>(*container, RuntimeArguments{7, std::string("x"), 2.5}),
                 ContainerError);
}

TEST_F(InjectionTest, BindingArgumentsAreCopiedIntoEveryTransient) {
    container->BindSelf<Labelled>().WithArguments(std::string("shared"), 1);
    auto first = container->Resolve<Labelled>();
    // Without AsSingle each Resolve builds a new object, so the stored string must be copied, not
    // moved, into the first one.
    auto second = container->Resolve<Labelled>();
    EXPECT_NE(first, second);
    EXPECT_EQ(first->label, "shared");
    EXPECT_EQ(second->label, "shared");
}

// Two constructors of one arity defeat deduction; the class lists its dependencies.
class Listed {
  public:
    using Inject =
        Deps<IClock, std::shared_ptr<ILog>, std::vector<std::shared_ptr<IPlugin>>, Value<std::string>, int>;

    // The entries of Inject match these parameters one by one. A bare IClock stands for its shared
    // pointer, the same as the spelled-out form used for ILog, while Value marks the string as
    // taken by value. Changing the order here means changing it there.
    Listed(std::shared_ptr<IClock> clock, std::shared_ptr<ILog> log,
           std::vector<std::shared_ptr<IPlugin>> plugins, std::string name, int count)
        : clock(std::move(clock)),
          log(std::move(log)),
          plugins(std::move(plugins)),
          name(std::move(name)),
          count(count) {}
    Listed(int, int, int, int, int) {}

    std::shared_ptr<IClock> clock;
    std::shared_ptr<ILog> log;
    std::vector<std::shared_ptr<IPlugin>> plugins;
    std::string name;
    int count = 0;
};

TEST_F(InjectionTest, ExplicitDependencyListIsFollowed) {
    auto built = container->Instantiate<Listed>(3, "listed");
    EXPECT_EQ(built->clock, container->Resolve<IClock>());
    EXPECT_EQ(built->log, container->Resolve<ILog>());
    EXPECT_EQ(built->plugins.size(), 2u);
    EXPECT_EQ(built->name, "listed");
    EXPECT_EQ(built->count, 3);
}

class NeedsContainer {
  public:
    explicit NeedsContainer(std::shared_ptr<Container> container) : container(std::move(container)) {}
    std::shared_ptr<Container> container;
};

TEST(InjectionContainer, ClassReceivesTheContainerThatBuiltIt) {
    auto root = Container::Create();
    root->BindSelf<NeedsContainer>();
    auto child = root->CreateSubContainer();
    // The child has no binding of its own, so the root's is used and the root builds the object
    // and passes itself. Instantiate builds in the container it is called on, hence the child.
    EXPECT_EQ(child->Resolve<NeedsContainer>()->container, root);
    EXPECT_EQ(child->Instantiate<NeedsContainer>()->container, child);
    EXPECT_EQ(child->Resolve<Container>(), child);
}

// --- factories -------------------------------------------------------------

class IWidget {
  public:
    virtual ~IWidget() = default;
    virtual int Size() const = 0;
    virtual std::string Title() const = 0;
    virtual int Time() const = 0;
};

class Widget : public IWidget {
  public:
    // Template arguments list the call arguments first, then the interface and the class to build.
    // A derived class gives the factory a name to resolve by, and inheriting the constructors
    // keeps it constructible by the container.
    class Factory : public FactoryOf<int, std::string, IWidget, Widget> {
      public:
        using FactoryOf::FactoryOf;
    };

    // Create passes size before title and this constructor takes them the other way round; their
    // differing types make that work.
    Widget(std::shared_ptr<IClock> clock, std::string title, int size)
        : _clock(std::move(clock)), _title(std::move(title)), _size(size) {}
    int Size() const override { return _size; }
    std::string Title() const override { return _title; }
    int Time() const override { return _clock->Now(); }

  private:
    std::shared_ptr<IClock> _clock;
    std::string _title;
    int _size;
};

class Gadget : public IWidget {
  public:
    explicit Gadget(std::shared_ptr<IClock> clock) : _clock(std::move(clock)) {}
    int Size() const override { return 0; }
    std::string Title() const override { return "gadget"; }
    int Time() const override { return _clock->Now(); }

  private:
    std::shared_ptr<IClock> _clock;
};

// Pins the order change between the two templates: FactoryOf takes call arguments first, its base
// Factory takes them last.
static_assert(std::is_base_of_v<Factory<IWidget, Widget, int, std::string>,
                                FactoryOf<int, std::string, IWidget, Widget>>);
static_assert(std::is_base_of_v<Factory<IWidget, Gadget>, FactoryOf<IWidget, Gadget>>);

TEST_F(InjectionTest, FactoryMixesCallArgumentsWithInjectedServices) {
    container->BindInterfacesAndSelfTo<Widget::Factory>().AsSingle();
    auto factory = container->Resolve<IFactory<IWidget, int, std::string>>();
    EXPECT_EQ(factory, container->Resolve<Widget::Factory>());

    auto first = factory->Create(3, "left");
    auto second = factory->Create(4, "right");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Size(), 3);
    EXPECT_EQ(first->Title(), "left");
    EXPECT_EQ(second->Title(), "right");
    // Create was given no clock; 42 shows that it came from the bindings.
    EXPECT_EQ(first->Time(), 42);
}

TEST_F(InjectionTest, FactoryWithoutArguments) {
    container->BindInterfacesTo<FactoryOf<IWidget, Gadget>>().AsSingle();
    EXPECT_EQ(container->Resolve<IFactory<IWidget>>()->Create()->Title(), "gadget");
}

TEST(InjectionFactory, FactoryThatOutlivesItsContainerFails) {
    std::shared_ptr<IFactory<IWidget>> factory;
    {
        auto container = Container::Create();
        container->Bind<IClock>().To<FixedClock>();
        // Only the factory leaves this block. It must not keep the container alive, as Create has
        // to throw once the container is gone; inside the block it still works.
        factory = container->Instantiate<FactoryOf<IWidget, Gadget>>();
        EXPECT_EQ(factory->Create()->Time(), 42);
    }
    EXPECT_THROW(factory->Create(), ContainerError);
}

}  // namespace
}  // namespace engine::di
