/*
 * Checks a pool that copies a view template, hands the copies out and takes them back for reuse.
 * MakePool binds the pool, runs the context and resolves the pool, and the tests then spawn and
 * despawn views while watching names, parents, poses and active flags. Copies are numbered as they
 * are made, so a name tells a new copy from a reused one. Parked views wait inactive under a
 * holder object and the last one parked leaves first. Disposing the context disposes the pool too,
 * after which despawned views are destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Context.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/container/ViewPool.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/TransientDisposer.h"
#include "tests/game/foundation/FoundationTestDoubles.h"
#include "tests/game/foundation/container/SceneFixture.h"

namespace qf::scenetesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;
using engine::scene::Transform;
using ::testing::ElementsAre;

// Compares by distance, because rotations and parent transforms leave small rounding errors that
// an exact comparison would reject.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

class ViewPoolTest : public SceneFixture {
  protected:
    ViewPoolTest() : context(std::make_unique<engine::di::Context>()), container(context->GetContainer()) {
        container->Bind<ILogger>().FromInstance(std::make_shared<doubles::RecordingLogger>());
        GameObject& contextObject = manager.CreateGameObject("Context");
        // The default parent is moved off the origin on purpose: a holder that merely inherited
        // its position would then sit at x = 5 and not at 0.
        contextObject.GetTransform().SetPosition({5, 0, 0});
        manager.SetDefaultParent(container, &contextObject.GetTransform());
        this->contextObject = &contextObject;
    }

    ~ViewPoolTest() override {
        // Some tests dispose the context themselves, so it is disposed here only if that has not
        // happened yet.
        if (!context->IsDisposed()) context->Dispose();
    }

    // The order matters: the binding has to exist before Run, and pre-populated copies are
    // expected to be there once the pool is returned.
    std::shared_ptr<IViewPool<ItemView>> MakePool(int initialSize = 0) {
        BindViewPool(*container, ItemTemplate(), initialSize);
        context->Run();
        return container->Resolve<IViewPool<ItemView>>();
    }

    // Valid only after MakePool, and relies on the holder being the first child of the context
    // object.
    Transform& Holder() { return contextObject->GetTransform().GetChild(0); }

    static std::string NameOf(const Handle<ItemView>& view) { return view->GetGameObject().Name(); }

    std::unique_ptr<engine::di::Context> context;
    std::shared_ptr<engine::di::Container> container;
    GameObject* contextObject = nullptr;
};

TEST_F(ViewPoolTest, CopiesAreNumberedAndTheLastDespawnedIsReusedFirst) {
    auto pool = MakePool();
    Handle<ItemView> first = pool->Spawn(nullptr, false);
    Handle<ItemView> second = pool->Spawn(nullptr, false);
    EXPECT_EQ(NameOf(first), "Item 1");
    EXPECT_EQ(NameOf(second), "Item 2");

    pool->Despawn(second);
    Handle<ItemView> reused = pool->Spawn(nullptr, false);
    // The reused view is not injected again, so its count stays 1. Reuse takes no number either:
    // with copies 1 and 2 both out, the next new one is "Item 3".
    EXPECT_TRUE(reused == second);
    EXPECT_EQ(reused->injections, 1);
    EXPECT_EQ(NameOf(pool->Spawn(nullptr, false)), "Item 3");
}

TEST_F(ViewPoolTest, TheHolderSitsAtTheOriginUnderTheContainersDefaultParent) {
    auto pool = MakePool();
    Transform& holder = Holder();
    EXPECT_EQ(holder.GetGameObject().Name(), "ViewPool[Item]");
    EXPECT_THAT(holder.Position(), Near(glm::vec3(0)));

    GameObject& gone = manager.CreateGameObject("gone");
    Handle<Transform> destroyedParent(gone.GetTransform());
    manager.DestroyImmediate(gone);
    // An empty parent and a parent that has since been destroyed are treated alike: the view falls
    // back to the holder and is still active.
    for (const Handle<Transform>& parent : {Handle<Transform>(), destroyedParent}) {
        Handle<ItemView> view = pool->Spawn(parent, false);
        EXPECT_EQ(view->GetTransform().Parent(), &holder);
        EXPECT_TRUE(view->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(view->injectedBeforeAwake);
        EXPECT_EQ(view->injectedFrom, container.get());
    }
}

TEST_F(ViewPoolTest, DespawningTwiceParksTheViewOnce) {
    auto pool = MakePool();
    Handle<ItemView> view = pool->Spawn(nullptr, false);
    pool->Despawn(view);
    // The repeated call must be ignored. If the view were parked twice, the two spawns below would
    // both return it, and two users would share one object.
    pool->Despawn(view);
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());

    Handle<ItemView> again = pool->Spawn(nullptr, false);
    Handle<ItemView> other = pool->Spawn(nullptr, false);
    EXPECT_TRUE(again == view);
    EXPECT_FALSE(other == view);
    EXPECT_EQ(NameOf(other), "Item 2");
}

TEST_F(ViewPoolTest, ParentsAndPosesFollowTheSpawnForm) {
    auto pool = MakePool();
    GameObject& list = manager.CreateGameObject("List");
    list.GetTransform().SetPosition({10, 0, 0});
    Transform& parent = list.GetTransform();

    Handle<ItemView> local = pool->Spawn(parent, false);
    Handle<ItemView> world = pool->Spawn(parent, true);
    EXPECT_EQ(local->GetTransform().Parent(), &parent);
    // The flag decides what the template's (0, 2, 0) means. With false it is an offset from the
    // parent at (10, 0, 0), giving (10, 2, 0); with true the world position (0, 2, 0) is kept.
    EXPECT_THAT(local->GetTransform().Position(), Near(glm::vec3(10, 2, 0)));
    EXPECT_THAT(world->GetTransform().Position(), Near(glm::vec3(0, 2, 0)));

    const glm::quat turned = engine::scene::EulerDegrees({0, 90, 0});
    Handle<ItemView> placed = pool->Spawn({1, 2, 3}, turned, parent);
    // The position passed to this form is in world space: the parent's x of 10 is not added.
    EXPECT_THAT(placed->GetTransform().Position(), Near(glm::vec3(1, 2, 3)));
    pool->Despawn(placed);
    // Despawning moves the view back under the holder, so it no longer depends on the parent it
    // was lent to.
    EXPECT_EQ(placed->GetTransform().Parent(), &Holder());
    Handle<ItemView> replaced = pool->Spawn({4, 0, 0}, turned, parent);
    EXPECT_TRUE(replaced == placed);
    EXPECT_EQ(replaced->GetTransform().Parent(), &parent);
    // A reused view takes the new pose in full and keeps nothing of the previous one. Turning 90
    // degrees about y carries forward from +z to +x, hence (1, 0, 0).
    EXPECT_THAT(replaced->GetTransform().Position(), Near(glm::vec3(4, 0, 0)));
    EXPECT_THAT(replaced->GetTransform().Forward(), Near(glm::vec3(1, 0, 0)));
}

TEST_F(ViewPoolTest, AViewSpawnedWithAScopeComesBackWhenTheScopeIsCleared) {
    auto pool = MakePool();
    auto owner = std::make_shared<Disposer>();
    std::shared_ptr<ITransientDisposer> scope = TransientDisposer::Create(owner);

    Handle<ItemView> view = pool->Spawn(*scope, nullptr, false);
    Handle<ItemView> placed = pool->Spawn(*scope, {1, 0, 0}, glm::quat(1, 0, 0, 0), nullptr);
    // Clearing the scope despawns the two views spawned with it. The next spawn returns placed,
    // the later of the two, so the views were parked in the order in which they were spawned.
    scope->Clear();
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_FALSE(placed->GetGameObject().ActiveSelf());

    // The scope can take views again after Clear, and this view belongs to it until the owner is
    // disposed.
    EXPECT_TRUE(pool->Spawn(*scope, nullptr, false) == placed);
    EXPECT_TRUE(pool->Spawn(nullptr, false) == view);
    owner->Dispose();
}

TEST_F(ViewPoolTest, AfterDisposeParkedViewsGoAndDespawnedViewsAreDestroyed) {
    auto pool = MakePool();
    Handle<ItemView> parked = pool->Spawn(nullptr, false);
    Handle<ItemView> inUse = pool->Spawn(nullptr, false);
    pool->Despawn(parked);

    // Parked views are destroyed with the pool, but a view still in use stays alive and active
    // because its user may still need it.
    context->Dispose();
    loop.RunFrame();
    EXPECT_FALSE(parked);
    ASSERT_TRUE(inUse);
    EXPECT_TRUE(inUse->GetGameObject().ActiveSelf());

    // Spawning still works; despawning now destroys.
    Handle<ItemView> late = pool->Spawn(nullptr, false);
    // Numbering goes on after disposal: two copies were made before, so this one is the third.
    EXPECT_EQ(NameOf(late), "Item 3");
    pool->Despawn(inUse);
    pool->Despawn(late);
    // Destruction waits for the end of the frame, so the handle is still valid until RunFrame.
    EXPECT_TRUE(inUse);
    loop.RunFrame();
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(late);
}

TEST_F(ViewPoolTest, CopiesDestroyedBehindThePoolsBackAreSkipped) {
    auto pool = MakePool();
    Handle<ItemView> view = pool->Spawn(nullptr, false);
    pool->Despawn(view);
    // The parked copy is destroyed without telling the pool, which still has it on its list.
    manager.DestroyImmediate(view->GetGameObject());

    pool->Despawn(view);
    Handle<ItemView> fresh = pool->Spawn(nullptr, false);
    // The dead entry is skipped and a new copy is made. Number 1 is not given out again.
    EXPECT_EQ(NameOf(fresh), "Item 2");
    pool->Despawn(fresh);
    manager.DestroyImmediate(fresh->GetGameObject());
    // Disposal meets a dead parked entry as well and must step over it.
    EXPECT_NO_THROW(context->Dispose());
}

TEST_F(ViewPoolTest, PrePopulatedCopiesWaitInactiveUnderTheHolder) {
    auto pool = MakePool(2);
    Transform& holder = Holder();
    ASSERT_EQ(holder.ChildCount(), 2u);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        GameObject& copy = holder.GetChild(i).GetGameObject();
        names.push_back(copy.Name());
        EXPECT_FALSE(copy.ActiveSelf());
        // Pre-populated copies are injected when they are made, not when they are first spawned.
        EXPECT_EQ(copy.GetComponent<ItemView>()->injections, 1);
    }
    EXPECT_THAT(names, ElementsAre("Item 1", "Item 2"));
    // Copies 1 and 2 were parked in that order, so 2 comes out first, then 1, and the empty pool
    // then makes number 3.
    EXPECT_EQ(NameOf(pool->Spawn(nullptr, false)), "Item 2");
    EXPECT_EQ(NameOf(pool->Spawn(nullptr, false)), "Item 1");
    EXPECT_EQ(NameOf(pool->Spawn(nullptr, false)), "Item 3");
}

TEST_F(ViewPoolTest, ScopesThatOutliveThePoolLeaveTheirViewsAlone) {
    auto pool = MakePool();
    auto owner = std::make_shared<Disposer>();
    Handle<ItemView> view = pool->Spawn(*owner, nullptr, false);
    context->Dispose();
    pool.reset();
    container.reset();
    // The scope still holds its cleanup for the view when the context is disposed and the test's
    // references to pool and container are dropped. Running that cleanup must neither throw nor
    // touch the view.
    EXPECT_NO_THROW(owner->Dispose());
    EXPECT_TRUE(view);
}

}  // namespace
}  // namespace qf::scenetesting
