/*
 * Checks how a Context creates, initialises, ticks and disposes the objects its installers bind.
 * Recorder subclasses write a line to a shared journal on construction and on each hook call, and
 * tests compare the journal with an exact sequence, so a wrong order or a repeated call fails just
 * as a lost one does. The fixture owns the journal and binds it in the container, which injects it
 * into the objects it builds. The later tests turn to cycles through the container, child
 * contexts, a throwing Dispose and rejected calls.
 */
#include "engine/di/Context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/Factory.h"

namespace engine::di {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Records every hook call under its name.
class Recorder : public IInitializable, public ITickable, public ILateTickable, public rx::IDisposable {
  public:
    Recorder(std::shared_ptr<Journal> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {
        // Reads the member because the parameter has already been moved from.
        _journal->push_back("create " + _name);
    }
    void Initialize() override { _journal->push_back("init " + _name); }
    void Tick() override { _journal->push_back("tick " + _name); }
    void LateTick() override { _journal->push_back("late " + _name); }
    void Dispose() override { _journal->push_back("dispose " + _name); }

  private:
    std::shared_ptr<Journal> _journal;
    std::string _name;
};

class IA {
  public:
    virtual ~IA() = default;
};
class IB {
  public:
    virtual ~IB() = default;
};
class IC {
  public:
    virtual ~IC() = default;
};

// Interfaces lists rx::IDisposable but no other hook, yet the first test expects init, tick and
// late lines from A: hooks must be found without being listed, and listing one must not make it
// run twice.
class A : public Recorder, public IA {
  public:
    using Interfaces = std::tuple<IA, rx::IDisposable>;
    // A needs C, so C is created before A although A is bound first.
    A(std::shared_ptr<Journal> journal, std::shared_ptr<IC> c)
        : Recorder(std::move(journal), "A"), _c(std::move(c)) {}

  private:
    std::shared_ptr<IC> _c;
};

class B : public Recorder, public IB {
  public:
    using Interfaces = std::tuple<IB>;
    explicit B(std::shared_ptr<Journal> journal) : Recorder(std::move(journal), "B") {}
};

class C : public Recorder, public IC {
  public:
    using Interfaces = std::tuple<IC>;
    explicit C(std::shared_ptr<Journal> journal) : Recorder(std::move(journal), "C") {}
};

class ContextTest : public ::testing::Test {
  protected:
    void BindJournal(Container& container) { container.Bind<Journal>().FromInstance(journal); }

    // Tests empty this vector and never replace it, since built objects hold the same one and
    // would go on writing to the old.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ContextTest, InitialisesInBindingOrderAndDisposesInReverseCreationOrder) {
    Context context;
    context.AddInstaller([&](Container& c) {
        BindJournal(c);
        c.BindInterfacesTo<A>().AsSingle();
    });
    context.AddInstaller([](Container& c) {
        c.BindInterfacesTo<B>().AsSingle();
        c.BindInterfacesTo<C>().AsSingle();
    });
    context.Run();
    // A comes first but asks for IC, so C is built, then A, then B; at its own turn C already
    // exists. Initialising starts after the last creation and follows binding order A, B, C
    // instead.
    EXPECT_THAT(*journal, ElementsAre("create C", "create A", "create B", "init A", "init B", "init C"));

    journal->clear();
    context.Tick();
    context.LateTick();
    EXPECT_THAT(*journal, ElementsAre("tick A", "tick B", "tick C", "late A", "late B", "late C"));

    journal->clear();
    context.Dispose();
    // Creation ran C, A, B, so disposal runs B, A, C, and A is disposed while the C it depends on
    // is still undisposed.
    EXPECT_THAT(*journal, ElementsAre("dispose B", "dispose A", "dispose C"));
    journal->clear();
    context.Tick();
    context.Dispose();
    EXPECT_THAT(*journal, IsEmpty());
}

TEST_F(ContextTest, OneObjectUnderSeveralBindingsIsDrivenOnce) {
    auto shared = std::make_shared<B>(journal);
    journal->clear();
    {
        Context context;
        context.AddInstaller([&](Container& c) {
            c.BindInterfacesAndSelfTo<B>().FromInstance(shared);
            // Adds a second route to the same object; hooks have to be collected per object, not
            // per binding, or B would tick and dispose twice.
            c.Bind<rx::IDisposable, ITickable>().FromInstance(shared);
        });
        context.Run();
        context.Tick();
    }
    EXPECT_THAT(*journal, ElementsAre("init B", "tick B", "dispose B"));
}

class Plain {
  public:
    explicit Plain(std::shared_ptr<Journal> journal) { journal->push_back("create Plain"); }
};

TEST_F(ContextTest, StartCreatesSinglesWithHooksAndNonLazyBindingsOnly) {
    Context context;
    context.AddInstaller([&](Container& c) {
        BindJournal(c);
        // Plain is a single without hooks and B is bound without AsSingle, so Run should leave
        // both unbuilt. C is a single with hooks, found through its concrete type although just IC
        // is bound.
        c.BindSelf<Plain>().AsSingle();
        c.Bind<IB>().To<B>();
        c.Bind<IC>().To<C>().AsSingle();
    });
    context.Run();
    EXPECT_THAT(*journal, ElementsAre("create C", "init C"));

    Context eager;
    journal->clear();
    eager.AddInstaller([&](Container& c) {
        BindJournal(c);
        c.BindSelf<Plain>().AsSingle().NonLazy();
        // NonLazy makes Run build even a binding that is not a single, and the object made then
        // gets its init and dispose calls like a single.
        c.Bind<IB>().To<B>().NonLazy();
    });
    eager.Run();
    EXPECT_THAT(*journal, ElementsAre("create Plain", "create B", "init B"));
    journal->clear();
    eager.Dispose();
    EXPECT_THAT(*journal, ElementsAre("dispose B"));
}

TEST_F(ContextTest, DestroyingTheContextDisposesItAndReleasesItsObjects) {
    std::weak_ptr<IB> weak;
    {
        Context context;
        context.AddInstaller([&](Container& c) {
            BindJournal(c);
            c.BindInterfacesTo<B>().AsSingle();
        });
        context.Run();
        weak = context.GetContainer()->Resolve<IB>();
        journal->clear();
    }
    EXPECT_THAT(*journal, ElementsAre("dispose B"));
    EXPECT_TRUE(weak.expired());
}

// A single that keeps the container it was built in: the cycle must end with the context.
class Keeper : public rx::IDisposable {
  public:
    Keeper(std::shared_ptr<Container> container, std::shared_ptr<IFactory<IB>> factory)
        : container(std::move(container)), factory(std::move(factory)) {}
    // Leaves both pointers set, so the cycle has to be broken from the container's side.
    void Dispose() override {}
    std::shared_ptr<Container> container;
    std::shared_ptr<IFactory<IB>> factory;
};

TEST_F(ContextTest, DisposingBreaksCyclesThroughTheContainer) {
    std::weak_ptr<Container> weakContainer;
    std::weak_ptr<Keeper> weakKeeper;
    {
        Context context;
        context.AddInstaller([&](Container& c) {
            BindJournal(c);
            c.BindInterfacesTo<FactoryOf<IB, B>>().AsSingle();
            c.BindSelf<Keeper>().AsSingle();
        });
        context.Run();
        weakContainer = context.GetContainer();
        weakKeeper = context.GetContainer()->Resolve<Keeper>();
        EXPECT_NE(weakKeeper.lock()->factory->Create(), nullptr);
    }
    EXPECT_TRUE(weakKeeper.expired());
    EXPECT_TRUE(weakContainer.expired());
}

class Scope : public rx::IDisposable {
  public:
    using Interfaces = std::tuple<rx::IDisposable>;
    void Dispose() override { ++disposals; }
    int disposals = 0;
};

TEST_F(ContextTest, ChildContextDisposesOnlyItsOwnCopies) {
    Context root;
    root.AddInstaller([&](Container& c) {
        BindJournal(c);
        c.BindInterfacesAndSelfTo<Scope>().AsSingle().CopyIntoAllSubContainers();
    });
    root.Run();
    auto rootScope = root.GetContainer()->Resolve<Scope>();
    std::shared_ptr<Scope> childScope;
    {
        Context child(root);
        // B needs a Journal that only root binds, so the child has to look it up in its parent.
        child.AddInstaller([](Container& c) { c.BindInterfacesTo<B>().AsSingle(); });
        child.Run();
        childScope = child.GetContainer()->Resolve<Scope>();
        // Copying the binding gives the child its own single; were the two the same object, the
        // counts below would prove nothing.
        ASSERT_NE(childScope, rootScope);
        journal->clear();
    }
    EXPECT_THAT(*journal, ElementsAre("dispose B"));
    EXPECT_EQ(childScope->disposals, 1);
    EXPECT_EQ(rootScope->disposals, 0);
    root.Dispose();
    EXPECT_EQ(rootScope->disposals, 1);
    EXPECT_EQ(childScope->disposals, 1);
}

class Faulty : public rx::IDisposable {
  public:
    using Interfaces = std::tuple<rx::IDisposable>;
    void Dispose() override { throw std::runtime_error("faulty dispose"); }
};

TEST_F(ContextTest, FailingDisposeStillDisposesTheRestAndIsRethrown) {
    Context context;
    context.AddInstaller([&](Container& c) {
        BindJournal(c);
        c.BindInterfacesTo<B>().AsSingle();
        // Bound last and so created last, Faulty is disposed first: its exception comes before B's
        // turn, and B must still be disposed.
        c.BindInterfacesTo<Faulty>().AsSingle();
    });
    context.Run();
    journal->clear();
    EXPECT_THROW(context.Dispose(), std::runtime_error);
    EXPECT_THAT(*journal, ElementsAre("dispose B"));
    EXPECT_TRUE(context.IsDisposed());
}

TEST_F(ContextTest, MisuseIsReported) {
    Context context;
    context.AddInstaller([](Container& c) { c.Bind<IB>().AsSingle(); });
    EXPECT_THROW(context.Run(), ContainerError);

    Context twice;
    twice.Run();
    EXPECT_THROW(twice.Run(), ContainerError);
    EXPECT_THROW(twice.AddInstaller(std::shared_ptr<IInstaller>()), ContainerError);

    Context disposed;
    disposed.AddInstaller([&](Container& c) {
        BindJournal(c);
        c.Bind<IB>().To<B>();
    });
    disposed.Run();
    disposed.Dispose();
    // The container can still be fetched after Dispose, but it refuses to resolve.
    EXPECT_THROW(disposed.GetContainer()->Resolve<IB>(), ContainerError);
}

}  // namespace
}  // namespace engine::di
