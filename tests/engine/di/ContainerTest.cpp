/*
 * Checks the dependency injection container: binding forms, scopes, lookup through parents, copies
 * into sub-containers, conditions, methods, lists and errors. A test binds contracts to classes,
 * objects or methods, then resolves them and tells the results apart by pointer or by a small
 * number each class returns. A lookup starts at the container asked and goes up to its parents,
 * never down. Constructor arguments are resolved the same way while an object is built, and that
 * chain of builds is what the error messages print. Each test makes its own containers, so no
 * bindings are shared between tests.
 */
#include "engine/di/Container.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::di {
namespace {

using ::testing::HasSubstr;

class IFoo {
  public:
    virtual ~IFoo() = default;
    virtual int Value() const = 0;
};

class IBar {
  public:
    virtual ~IBar() = default;
    virtual int Id() const = 0;
};

// Two polymorphic bases: IBar sits at an offset, so a wrong upcast shows.
class FooBar : public IFoo, public IBar {
  public:
    using Interfaces = std::tuple<IFoo, IBar>;
    // The values 7 and 9 differ from each other and from the 2 of OtherFoo, so a number shows both
    // which class was built and which base answered.
    int Value() const override { return 7; }
    int Id() const override { return 9; }
};

class OtherFoo : public IFoo {
  public:
    int Value() const override { return 2; }
};

// Casting to const void* gives the start of the whole object. The IFoo and IBar pointers to one
// FooBar hold different addresses, so comparing them needs this step.
const void* ObjectOf(const IFoo* foo) { return dynamic_cast<const void*>(foo); }
const void* ObjectOf(const IBar* bar) { return dynamic_cast<const void*>(bar); }

// The name becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. single says whether repeated requests must give the same object.
struct BindingFormCase {
    const char* name;
    std::function<void(Container&)> bind;
    bool single;
};

class BindingForms : public ::testing::TestWithParam<BindingFormCase> {};

TEST_P(BindingForms, EveryContractReachesTheObjectWithTheScopeAsked) {
    auto container = Container::Create();
    GetParam().bind(*container);

    auto foo1 = container->Resolve<IFoo>();
    auto foo2 = container->Resolve<IFoo>();
    // foo1 and foo2 are still held, so a new transient object cannot land on an address that was
    // just freed and look like the same one.
    auto bar = container->Resolve<IBar>();
    ASSERT_TRUE(foo1 && foo2 && bar);
    EXPECT_EQ(foo1->Value(), 7);
    EXPECT_EQ(bar->Id(), 9);
    // Both directions are checked: single rows must give equal pointers and transient rows must
    // give different ones.
    EXPECT_EQ(foo1 == foo2, GetParam().single);
    // One single binding makes one object for all its contracts.
    EXPECT_EQ(ObjectOf(foo1.get()) == ObjectOf(bar.get()), GetParam().single);
}

// A binding with no scope is transient, whether its target is a class or a method. FromInstance is
// the exception: there is only the one object, so it behaves as single without AsSingle.
INSTANTIATE_TEST_SUITE_P(
    Container, BindingForms,
    ::testing::Values(
        BindingFormCase{"TwoContractsToSingle",
                        [](Container& c) { c.Bind<IFoo, IBar>().To<FooBar>().AsSingle(); }, true},
        BindingFormCase{"TwoContractsToTransient",
                        [](Container& c) { c.Bind<IFoo, IBar>().To<FooBar>().AsTransient(); }, false},
        BindingFormCase{"TransientByDefault", [](Container& c) { c.Bind<IFoo, IBar>().To<FooBar>(); }, false},
        BindingFormCase{"InterfacesToSingle", [](Container& c) { c.BindInterfacesTo<FooBar>().AsSingle(); },
                        true},
        BindingFormCase{"InterfacesToTransient", [](Container& c) { c.BindInterfacesTo<FooBar>(); }, false},
        BindingFormCase{"InterfacesAndSelfToSingle",
                        [](Container& c) { c.BindInterfacesAndSelfTo<FooBar>().AsSingle(); }, true},
        BindingFormCase{
            "FromInstance",
            [](Container& c) { c.BindInterfacesTo<FooBar>().FromInstance(std::make_shared<FooBar>()); },
            true},
        BindingFormCase{"FromMethodSingle",
                        [](Container& c) {
                            // The method returns a FooBar that serves both contracts. AsSingle
                            // keeps the first result, so IFoo and IBar lead to the same object.
                            c.Bind<IFoo, IBar>()
                                .FromMethod([](Container&) { return std::make_shared<FooBar>(); })
                                .AsSingle();
                        },
                        true},
        BindingFormCase{"FromMethodTransient",
                        [](Container& c) {
                            // Without AsSingle the method runs for each request and makes a new
                            // object each time.
                            c.Bind<IFoo, IBar>().FromMethod(
                                [](Container&) { return std::make_shared<FooBar>(); });
                        },
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Container, SelfBindingsBindOnlyTheClassItself) {
    auto container = Container::Create();
    container->BindSelf<FooBar>().AsSingle();
    container->Bind<OtherFoo>().ToSelf();
    EXPECT_EQ(container->Resolve<FooBar>(), container->Resolve<FooBar>());
    // FooBar declares its interfaces, but BindSelf does not bind them, so asking for IFoo finds
    // nothing.
    EXPECT_EQ(container->TryResolve<IFoo>(), nullptr);
    EXPECT_EQ(container->Resolve<OtherFoo>()->Value(), 2);
    // ToSelf without a scope is transient. Both results live until the comparison is over, so
    // their addresses must differ.
    EXPECT_NE(container->Resolve<OtherFoo>(), container->Resolve<OtherFoo>());
}

TEST(Container, InterfacesAndSelfShareTheSingleWithTheClass) {
    auto container = Container::Create();
    container->BindInterfacesAndSelfTo<FooBar>().AsSingle();
    auto self = container->Resolve<FooBar>();
    // self points to the whole FooBar, which is the address ObjectOf recovers from either
    // interface.
    EXPECT_EQ(ObjectOf(container->Resolve<IFoo>().get()), self.get());
    EXPECT_EQ(ObjectOf(container->Resolve<IBar>().get()), self.get());
}

TEST(Container, InstanceIsTheObjectGiven) {
    auto container = Container::Create();
    auto given = std::make_shared<FooBar>();
    container->BindInstance(given);
    // The same object is bound a second time under one of its interfaces, and both routes must
    // lead back to it.
    container->Bind<IBar>().FromInstance(given);
    EXPECT_EQ(container->Resolve<FooBar>(), given);
    EXPECT_EQ(ObjectOf(container->Resolve<IBar>().get()), given.get());
}

TEST(Container, MisusedBindersFail) {
    auto container = Container::Create();
    // A null instance is refused while binding and does not wait for the first Resolve.
    EXPECT_THROW(container->Bind<IFoo>().FromInstance(std::shared_ptr<FooBar>()), ContainerError);
    // An object that already exists can neither be made anew per request nor take constructor
    // arguments, so both calls are errors.
    EXPECT_THROW(container->Bind<IFoo>().FromInstance(std::make_shared<FooBar>()).AsTransient(),
                 ContainerError);
    EXPECT_THROW(container->Bind<IFoo>().FromInstance(std::make_shared<FooBar>()).WithArguments(1),
                 ContainerError);

    // Fresh containers keep the bindings begun above from taking part in the next lookups.
    auto nullMethod = Container::Create();
    // Binding succeeds here, because the null result can only be noticed when Resolve runs the
    // method.
    nullMethod->Bind<IFoo>().FromMethod([](Container&) { return std::shared_ptr<IFoo>(); });
    EXPECT_THROW(nullMethod->Resolve<IFoo>(), ContainerError);

    auto noTarget = Container::Create();
    // A scope alone is accepted at this point; the missing target is reported by Resolve.
    noTarget->Bind<IFoo>().AsSingle();
    // A plain try block is used because the message is checked as well as the type of the
    // exception.
    try {
        noTarget->Resolve<IFoo>();
        FAIL() << "expected an error";
    } catch (const ContainerError& error) {
        EXPECT_THAT(error.what(), HasSubstr("IFoo"));
        EXPECT_THAT(error.what(), HasSubstr("no target"));
    }
}

// --- parent lookup ---------------------------------------------------------

class IDep {
  public:
    virtual ~IDep() = default;
    virtual std::string Name() const = 0;
};

// The name records which container's binding supplied the object, which the parent lookup tests
// read back.
class NamedDep : public IDep {
  public:
    explicit NamedDep(std::string name) : _name(std::move(name)) {}
    std::string Name() const override { return _name; }

  private:
    std::string _name;
};

class UsesDep {
  public:
    // Inside the initializer dep means the parameter, which hides the field of the same name.
    explicit UsesDep(std::shared_ptr<IDep> dep) : dep(std::move(dep)) {}
    std::shared_ptr<IDep> dep;
};

TEST(Container, ListsTheContractsOfItsOwnBindingsInOrder) {
    auto parent = Container::Create();
    parent->Bind<OtherFoo>().ToSelf();
    auto child = parent->CreateSubContainer();
    child->BindInterfacesTo<FooBar>().AsSingle();
    child->Bind<IFoo>().FromInstance(std::make_shared<OtherFoo>());
    // There is one entry per contract and not per binding: FooBar gives two, in the order of its
    // Interfaces list, and the instance binding gives the third.
    const auto listed = child->BoundContracts();
    ASSERT_EQ(listed.size(), 3u) << "the parent's binding is not the child's";
    EXPECT_EQ(listed[0].contract, typeid(IFoo));
    EXPECT_EQ(listed[0].concrete, typeid(FooBar));
    EXPECT_EQ(listed[1].contract, typeid(IBar));
    EXPECT_EQ(listed[1].concrete, typeid(FooBar));
    EXPECT_EQ(listed[2].contract, typeid(IFoo));
    // For an instance binding the concrete type is that of the object given, although it was bound
    // as IFoo.
    EXPECT_EQ(listed[2].concrete, typeid(OtherFoo));
}

TEST(ContainerParent, MissesGoUpTheChainAndNearestBindingWins) {
    auto root = Container::Create();
    auto child = root->CreateSubContainer();
    auto grandchild = child->CreateSubContainer();
    // The single object belongs to root, so a request from two levels down gets the same one.
    root->Bind<IFoo>().To<FooBar>().AsSingle();
    root->Bind<IDep>().FromInstance(std::make_shared<NamedDep>("root"));
    child->Bind<IDep>().FromInstance(std::make_shared<NamedDep>("child"));

    EXPECT_EQ(grandchild->Resolve<IFoo>(), root->Resolve<IFoo>());
    // Both root and child bind IDep. The search stops at the nearest level that has a match, so
    // this is not reported as ambiguous.
    EXPECT_EQ(grandchild->Resolve<IDep>()->Name(), "child");
    EXPECT_EQ(root->Resolve<IDep>()->Name(), "root");
    EXPECT_EQ(grandchild->Parent(), child);
    // HasBinding also looks through the parents: the grandchild binds nothing itself.
    EXPECT_TRUE(grandchild->HasBinding<IFoo>());
}

TEST(ContainerParent, ParentNeverSeesChildBindings) {
    auto root = Container::Create();
    auto child = root->CreateSubContainer();
    child->Bind<IFoo>().To<FooBar>();
    // The binding sits below root, and a lookup only goes up, so root finds nothing.
    EXPECT_EQ(root->TryResolve<IFoo>(), nullptr);
    EXPECT_FALSE(root->HasBinding<IFoo>());
}

TEST(ContainerParent, ObjectsAreBuiltFromTheContainerHoldingTheBinding) {
    auto root = Container::Create();
    root->Bind<IDep>().FromInstance(std::make_shared<NamedDep>("root"));
    // UsesDep is bound only here, so a request from the child finds this binding and takes IDep
    // from root. Instantiate needs no binding for UsesDep and starts its search for IDep at the
    // child.
    root->BindSelf<UsesDep>();
    auto child = root->CreateSubContainer();
    child->Bind<IDep>().FromInstance(std::make_shared<NamedDep>("child"));

    // A root service must not pick up a scene's bindings, even when a scene asks for it.
    EXPECT_EQ(child->Resolve<UsesDep>()->dep->Name(), "root");
    // Instantiate builds from the container it is called on.
    EXPECT_EQ(child->Instantiate<UsesDep>()->dep->Name(), "child");
}

// --- copies into sub-containers --------------------------------------------

class IScope {
  public:
    // The contract has no members because the tests only compare which object they were given.
    virtual ~IScope() = default;
};

class Scope : public IScope {
  public:
    using Interfaces = std::tuple<IScope>;
};

class IChildScope {
  public:
    virtual ~IChildScope() = default;
    virtual std::shared_ptr<IScope> Parent() const = 0;
};

// Keeps the scope it was built with, so a test can see which level its dependency came from.
class ChildScope : public IChildScope {
  public:
    explicit ChildScope(std::shared_ptr<IScope> parent) : _parent(std::move(parent)) {}
    std::shared_ptr<IScope> Parent() const override { return _parent; }

  private:
    std::shared_ptr<IScope> _parent;
};

TEST(ContainerCopies, EverySubContainerGetsItsOwnSingle) {
    auto root = Container::Create();
    root->BindInterfacesTo<Scope>().AsSingle().CopyIntoAllSubContainers();
    auto rootScope = root->Resolve<IScope>();  // made before the copies are taken
    // The copy carries the binding but not the object root has already made; otherwise savegame
    // would return rootScope.
    auto savegame = root->CreateSubContainer();
    // The scenes are two levels below root, so a copied binding must itself be copied further
    // down.
    auto sceneA = savegame->CreateSubContainer();
    auto sceneB = savegame->CreateSubContainer();

    std::vector<std::shared_ptr<IScope>> scopes{rootScope, savegame->Resolve<IScope>(),
                                                sceneA->Resolve<IScope>(), sceneB->Resolve<IScope>()};
    // Every pair is compared, six for the four scopes, so two scenes sharing one scope would show
    // as well as a scene sharing with its parent.
    for (std::size_t i = 0; i < scopes.size(); ++i) {
        for (std::size_t j = i + 1; j < scopes.size(); ++j)
            EXPECT_NE(scopes[i], scopes[j]) << i << " vs " << j;
    }
    // Within one container the copy is still single: a second request returns the object already
    // made.
    EXPECT_EQ(sceneA->Resolve<IScope>(), scopes[2]);
    // The copy stands in for the original, so a list holds each level's scope once.
    EXPECT_EQ(sceneA->ResolveAll<IScope>().size(), 1u);
}

TEST(ContainerCopies, CopiedTransientsTakeTheirDependenciesFromTheirOwnLevel) {
    auto root = Container::Create();
    root->BindInterfacesTo<Scope>().AsSingle().CopyIntoAllSubContainers();
    // This binding needs the flag too. Left only in root, it would be built from root and get
    // root's scope even when the child asks.
    root->Bind<IChildScope>().To<ChildScope>().CopyIntoAllSubContainers();
    auto child = root->CreateSubContainer();

    auto first = child->Resolve<IChildScope>();
    auto second = child->Resolve<IChildScope>();
    // The copy keeps the transient scope, yet both objects get the one scope that is single at the
    // child's level.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Parent(), child->Resolve<IScope>());
    EXPECT_EQ(root->Resolve<IChildScope>()->Parent(), root->Resolve<IScope>());
}

TEST(ContainerCopies, BindingsWithoutTheFlagAreShared) {
    auto root = Container::Create();
    root->BindInterfacesTo<Scope>().AsSingle();
    auto child = root->CreateSubContainer();
    // Without copying, the request goes up to root and returns the object held there.
    EXPECT_EQ(child->Resolve<IScope>(), root->Resolve<IScope>());
}

// --- conditions ------------------------------------------------------------

class WantsFooA {
  public:
    explicit WantsFooA(std::shared_ptr<IFoo> foo) : foo(std::move(foo)) {}
    std::shared_ptr<IFoo> foo;
};

// Has the same shape as WantsFooA, so only the type being built can decide which binding is used.
class WantsFooB {
  public:
    explicit WantsFooB(std::shared_ptr<IFoo> foo) : foo(std::move(foo)) {}
    std::shared_ptr<IFoo> foo;
};

TEST(ContainerConditions, ConditionalBindingWinsWhereItsConditionHolds) {
    auto container = Container::Create();
    container->Bind<IFoo>().To<FooBar>();
    // Both bindings match when WantsFooB is built. The conditional one wins, and the plain one
    // serves as the fallback, so this does not count as ambiguous.
    container->Bind<IFoo>().To<OtherFoo>().WhenInjectedInto<WantsFooB>();

    EXPECT_EQ(container->Instantiate<WantsFooB>()->foo->Value(), 2);
    EXPECT_EQ(container->Instantiate<WantsFooA>()->foo->Value(), 7);
    // A direct Resolve injects into no class, so the condition fails and the plain binding
    // answers.
    EXPECT_EQ(container->Resolve<IFoo>()->Value(), 7);
}

TEST(ContainerConditions, ConditionSeesContractAndRequestingContainer) {
    auto root = Container::Create();
    auto child = root->CreateSubContainer();
    std::vector<std::string> seen;
    // The context names the container that was asked and not the one holding the binding: both
    // bindings live in root, and the caller decides between 2 and 7.
    root->Bind<IFoo>().To<OtherFoo>().When([&](const InjectContext& context) {
        seen.push_back(TypeName(context.contract));
        return &context.container == child.get();
    });
    root->Bind<IFoo>().To<FooBar>().When(
        [&](const InjectContext& context) { return &context.container == root.get(); });

    EXPECT_EQ(child->Resolve<IFoo>()->Value(), 2);
    EXPECT_EQ(root->Resolve<IFoo>()->Value(), 7);
    // This stops the test before front() is read from an empty list. How many times a condition
    // runs is left open.
    ASSERT_FALSE(seen.empty());
    EXPECT_THAT(seen.front(), HasSubstr("IFoo"));
}

TEST(ContainerConditions, FailedLocalConditionFallsBackToTheParent) {
    auto root = Container::Create();
    root->Bind<IFoo>().To<FooBar>();
    auto child = root->CreateSubContainer();
    // A binding whose condition fails counts as absent, so the search goes on to the parent as if
    // the child had no binding for IFoo.
    child->Bind<IFoo>().To<OtherFoo>().When([](const InjectContext&) { return false; });
    EXPECT_EQ(child->Resolve<IFoo>()->Value(), 7);
    // ResolveAll drops the failed binding as well, leaving only the one from root.
    EXPECT_EQ(child->ResolveAll<IFoo>().size(), 1u);
}

// --- methods receive the requesting container ------------------------------

struct Record {
    int value = 0;
};

class ISaveService {
  public:
    virtual ~ISaveService() = default;
    virtual std::shared_ptr<Record> Current() const = 0;
};

class SaveService : public ISaveService {
  public:
    std::shared_ptr<Record> Current() const override { return current; }
    // Public so that a test can replace the record and see whether the container asks for it
    // again.
    std::shared_ptr<Record> current = std::make_shared<Record>();
};

TEST(ContainerMethods, MethodRunsWithTheContainerResolveWasCalledOn) {
    auto root = Container::Create();
    // The method is held by root but receives the container Resolve was called on. Asked from the
    // child, it finds the child's service and returns 2. A class built through a binding takes its
    // arguments from the container that holds the binding instead.
    root->Bind<Record>().FromMethod(
        [](Container& requesting) { return requesting.Resolve<ISaveService>()->Current(); });
    auto rootService = std::make_shared<SaveService>();
    rootService->current->value = 1;
    // The service may be bound after the method that uses it, since the method only looks it up
    // when it runs.
    root->Bind<ISaveService>().FromInstance(rootService);
    auto child = root->CreateSubContainer();
    auto childService = std::make_shared<SaveService>();
    childService->current->value = 2;
    child->Bind<ISaveService>().FromInstance(childService);

    EXPECT_EQ(root->Resolve<Record>()->value, 1);
    EXPECT_EQ(child->Resolve<Record>()->value, 2);
}

TEST(ContainerMethods, TransientMethodIsNotCached) {
    auto container = Container::Create();
    auto service = std::make_shared<SaveService>();
    container->Bind<ISaveService>().FromInstance(service);
    // With no scope given, the method runs on each request, so a record swapped in the service is
    // seen at once.
    container->Bind<Record>().FromMethod(
        [](Container& requesting) { return requesting.Resolve<ISaveService>()->Current(); });

    // Holding the old record keeps its address in use, so the new one cannot be mistaken for it.
    auto before = container->Resolve<Record>();
    service->current = std::make_shared<Record>();
    service->current->value = 5;
    auto after = container->Resolve<Record>();
    EXPECT_NE(before, after);
    EXPECT_EQ(after->value, 5);
}

TEST(ContainerMethods, SingleMethodRunsOnce) {
    auto container = Container::Create();
    int calls = 0;
    container->Bind<IFoo>()
        .FromMethod([&](Container&) {
            ++calls;
            return std::make_shared<OtherFoo>();
        })
        .AsSingle();
    // Two requests, but the method runs once and its result is kept, so both pointers match.
    EXPECT_EQ(container->Resolve<IFoo>(), container->Resolve<IFoo>());
    EXPECT_EQ(calls, 1);
}

// --- lists -----------------------------------------------------------------

class IPlugin {
  public:
    virtual ~IPlugin() = default;
    virtual int Order() const = 0;
};

// Each N is a class of its own, and Order returns that number, so a list of results can be read as
// a list of numbers.
template <int N>
class Plugin : public IPlugin {
  public:
    int Order() const override { return N; }
};

std::vector<int> Orders(const std::vector<std::shared_ptr<IPlugin>>& plugins) {
    std::vector<int> orders;
    for (const auto& plugin : plugins) orders.push_back(plugin->Order());
    return orders;
}

TEST(ContainerResolveAll, LocalBindingsInOrderThenParents) {
    auto root = Container::Create();
    root->Bind<IPlugin>().To<Plugin<1>>();
    // The condition never holds, so 2 is missing from both lists below.
    root->Bind<IPlugin>().To<Plugin<2>>().When([](const InjectContext&) { return false; });
    root->Bind<IPlugin>().To<Plugin<3>>();
    auto child = root->CreateSubContainer();
    child->Bind<IPlugin>().To<Plugin<4>>();
    child->Bind<IPlugin>().To<Plugin<5>>();

    // The container's own bindings come first in the order they were made, then those of the
    // parent: 4 and 5, then 1 and 3.
    EXPECT_THAT(Orders(child->ResolveAll<IPlugin>()), ::testing::ElementsAre(4, 5, 1, 3));
    EXPECT_THAT(Orders(root->ResolveAll<IPlugin>()), ::testing::ElementsAre(1, 3));
    // A contract with no bindings gives an empty list and not an error.
    EXPECT_TRUE(root->ResolveAll<IFoo>().empty());
}

TEST(ContainerResolveAll, SeveralPlainBindingsAreAmbiguousForResolve) {
    auto container = Container::Create();
    // Neither binding has a condition, so nothing ranks one above the other. Resolve reports that
    // instead of picking one, whereas ResolveAll accepts several.
    container->Bind<IPlugin>().To<Plugin<1>>();
    container->Bind<IPlugin>().To<Plugin<2>>();
    try {
        container->Resolve<IPlugin>();
        FAIL() << "expected an error";
    } catch (const ContainerError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Several bindings for"));
        EXPECT_THAT(error.what(), HasSubstr("IPlugin"));
    }
}

// --- errors ----------------------------------------------------------------

class Bar {
  public:
    explicit Bar(std::shared_ptr<IFoo> foo) : foo(std::move(foo)) {}
    std::shared_ptr<IFoo> foo;
};

// Needs a Bar, which needs an IFoo, so building a Baz without IFoo bound fails two levels down.
class Baz {
  public:
    explicit Baz(std::shared_ptr<Bar> bar) : bar(std::move(bar)) {}
    std::shared_ptr<Bar> bar;
};

// Turns the error into text so that its wording can be compared. Only ContainerError is caught;
// another exception leaves this function and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ContainerError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ContainerErrors, MissingContractNamesTheTypeAndWhatWasBeingBuilt) {
    auto container = Container::Create();
    container->BindSelf<Bar>();
    container->BindSelf<Baz>();

    // Nothing is being built when the contract is asked for directly, so the whole message is
    // compared and has no "while building" part.
    EXPECT_EQ(ErrorOf([&] { container->Resolve<IFoo>(); }),
              "No binding for engine::di::(anonymous namespace)::IFoo");
    EXPECT_THAT(ErrorOf([&] { container->Resolve<Bar>(); }),
                HasSubstr("No binding for engine::di::(anonymous namespace)::IFoo (while building "
                          "engine::di::(anonymous namespace)::Bar)"));
    // The chain starts at the innermost build: Bar lacked its IFoo, and Baz was the one that
    // wanted Bar.
    EXPECT_THAT(ErrorOf([&] { container->Resolve<Baz>(); }),
                HasSubstr("(while building engine::di::(anonymous namespace)::Bar <- "
                          "engine::di::(anonymous namespace)::Baz)"));
    // Instantiate builds the class without going through its binding, but still notes it in the
    // chain.
    EXPECT_THAT(ErrorOf([&] { container->Instantiate<Bar>(); }), HasSubstr("IFoo (while building"));
}

TEST(ContainerErrors, TryResolveIsNullOnlyForAMissingContract) {
    auto container = Container::Create();
    EXPECT_EQ(container->TryResolve<IFoo>(), nullptr);
    container->BindSelf<Bar>();
    // Bar itself is bound; it is its dependency IFoo that is missing. Returning null here would
    // hide a broken binding, so this throws.
    EXPECT_THROW(container->TryResolve<Bar>(), ContainerError);
}

class INode {
  public:
    virtual ~INode() = default;
};

class IOther {
  public:
    virtual ~IOther() = default;
};

// Node needs an IOther and Other needs an INode, so neither can be finished before the other.
class Node : public INode {
  public:
    explicit Node(std::shared_ptr<IOther> other) : other(std::move(other)) {}
    std::shared_ptr<IOther> other;
};

class Other : public IOther {
  public:
    explicit Other(std::shared_ptr<INode> node) : node(std::move(node)) {}
    std::shared_ptr<INode> node;
};

// Needs an object of the contract it provides itself, which makes the shortest possible loop.
class SelfLoop : public INode {
  public:
    explicit SelfLoop(std::shared_ptr<INode> self) : self(std::move(self)) {}
    std::shared_ptr<INode> self;
};

// names holds pieces of text that must all appear in the message, not just type names.
struct CycleCase {
    const char* name;
    std::function<void(Container&)> bind;
    std::vector<std::string> names;
};

class ContainerCycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(ContainerCycles, AreReportedWithTheirPath) {
    auto container = Container::Create();
    GetParam().bind(*container);
    const std::string message = ErrorOf([&] { container->Resolve<INode>(); });
    EXPECT_THAT(message, HasSubstr("Circular dependency: "));
    // The path ends with the type it began with, so Node -> Other -> Node shows where the loop
    // closes.
    for (const std::string& name : GetParam().names) EXPECT_THAT(message, HasSubstr(name));
    // The build chain unwound: the same mistake is reported the same way again.
    EXPECT_EQ(ErrorOf([&] { container->Resolve<INode>(); }), message);
    // After two failed builds the container still answers other requests: an unbound contract
    // gives null and not a leftover cycle error.
    EXPECT_EQ(container->TryResolve<IFoo>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Container, ContainerCycles,
    ::testing::Values(
        CycleCase{
            "TwoSingles",
            [](Container& c) {
                // The single scope does not break the loop, because no finished Node exists yet
                // when Other asks for one.
                c.Bind<INode>().To<Node>().AsSingle();
                c.Bind<IOther>().To<Other>().AsSingle();
            },
            {"Node -> engine::di::(anonymous namespace)::Other -> engine::di::(anonymous namespace)::Node"}},
        CycleCase{
            "TwoTransients",
            [](Container& c) {
                c.Bind<INode>().To<Node>();
                c.Bind<IOther>().To<Other>();
            },
            {"Node -> engine::di::(anonymous namespace)::Other -> engine::di::(anonymous namespace)::Node"}},
        CycleCase{"SelfThroughMethod",
                  [](Container& c) {
                      // Here the loop goes through a method: building SelfLoop asks for INode,
                      // which runs the method again. The container has to notice this although no
                      // class is bound as INode.
                      c.Bind<INode>().FromMethod([](Container& r) { return r.Instantiate<SelfLoop>(); });
                  },
                  {"SelfLoop"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContainerErrors, DroppedContainerRefusesToResolve) {
    auto root = Container::Create();
    root->Bind<IFoo>().To<FooBar>().AsSingle();
    auto child = root->CreateSubContainer();
    // Taken before the drop so that the test can check what happens to objects already handed out.
    auto before = child->Resolve<IFoo>();
    root->DropInstances();
    EXPECT_TRUE(root->IsDropped());
    // The request is made on the child, but the binding is in root, so the lookup must not get an
    // object out of a parent that has been dropped.
    EXPECT_THAT(ErrorOf([&] { child->Resolve<IFoo>(); }), HasSubstr("disposed container"));
    // The container gives up its own hold on the object, while the shared pointer kept here still
    // owns it.
    EXPECT_EQ(before->Value(), 7);
}

}  // namespace
}  // namespace engine::di
