/*
 * Checks the helpers that bring scene objects and the container together: binding a component
 * template, copying a template directly, keeping an object through a scene load and testing
 * references for null or destroyed. The template tests resolve or instantiate a copy, then read
 * the counters that ItemView keeps to see who injected it and when. Parents come from the default
 * registered for the container unless the caller gives one. Destruction is deferred, so the tests
 * that depend on it run a frame first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/foundation/container/EngineObjectExtensions.h"
#include "game/foundation/container/PersistAcrossScenes.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "tests/game/foundation/container/SceneFixture.h"

namespace qf::scenetesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;
using engine::scene::Transform;

class SceneBindingTest : public SceneFixture {
  protected:
    std::shared_ptr<engine::di::Container> container = engine::di::Container::Create();
};

TEST_F(SceneBindingTest, BindTemplateCopiesTheTemplateOnTheFirstResolutionOnly) {
    GameObject& contextObject = manager.CreateGameObject("Context");
    manager.SetDefaultParent(container, &contextObject.GetTransform());
    Handle<ItemView> original = ItemTemplate();
    BindTemplate(*container, original);
    // Binding alone copies nothing; the parent gains its child only at the first Resolve.
    EXPECT_EQ(contextObject.GetTransform().ChildCount(), 0u);

    std::shared_ptr<ItemView> first = container->Resolve<ItemView>();
    // A sub-container gets the same copy as its parent, so the binding acts as a single instance
    // across both.
    std::shared_ptr<ItemView> second = container->CreateSubContainer()->Resolve<ItemView>();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(first.get(), original.Get());
    EXPECT_EQ(first->GetTransform().Parent(), &contextObject.GetTransform());
    // The copy is injected from the container that holds the binding, before Awake runs. The
    // template itself stays untouched, which is why its injection count is still 0 at the end.
    EXPECT_EQ(first->injectedFrom, container.get());
    EXPECT_TRUE(first->injectedBeforeAwake);
    EXPECT_EQ(original->injections, 0);
}

TEST_F(SceneBindingTest, BindInterfacesToTemplateHandsTheCopyOutByItsInterfaces) {
    BindInterfacesToTemplate(*container, ItemTemplate());
    std::shared_ptr<IItemView> view = container->Resolve<IItemView>();
    // A count of 1 shows that the copy was injected once, and the second Resolve below must hand
    // out the same object instead of making another.
    EXPECT_EQ(view->Injections(), 1);
    EXPECT_EQ(container->Resolve<IItemView>().get(), view.get());
    // No default parent: a root of the active scene.
    EXPECT_EQ(dynamic_cast<ItemView&>(*view).GetGameObject().GetScene(), manager.GetActiveScene());
}

TEST_F(SceneBindingTest, InstantiateTemplateForComponentUsesTheGivenParentElseTheDefaultOne) {
    GameObject& contextObject = manager.CreateGameObject("Context");
    GameObject& overlayRoot = manager.CreateGameObject("Overlay");
    manager.SetDefaultParent(container, &contextObject.GetTransform());

    Handle<ItemView> underDefault = InstantiateTemplateForComponent(*container, ItemTemplate());
    // The second form takes a template reference and an explicit parent, which wins over the
    // default set above.
    Handle<ItemView> underGiven = InstantiateTemplateForComponent(
        *container, *ItemTemplate(), Handle<Transform>(overlayRoot.GetTransform()));
    EXPECT_EQ(underDefault->GetTransform().Parent(), &contextObject.GetTransform());
    EXPECT_EQ(underGiven->GetTransform().Parent(), &overlayRoot.GetTransform());
    EXPECT_TRUE(underGiven->injectedBeforeAwake);
    // An empty template handle is rejected with an exception and not answered with an empty
    // result.
    EXPECT_THROW(InstantiateTemplateForComponent(*container, Handle<ItemView>()), std::invalid_argument);
}

TEST_F(SceneBindingTest, PersistAcrossScenesKeepsItsObjectThroughASingleLoad) {
    // The component type is looked up by name, so this string has to match the name under which
    // PersistAcrossScenes is registered in the fixture's registry.
    Write("scenes/Root.json", R"({"objects": [
      {"name": "Services", "components": [{"type": "PersistAcrossScenes"}]},
      {"name": "StartCanvas"}
    ]})");
    Write("scenes/Main.json", R"({"objects": [{"name": "MainCanvas"}]})");
    manager.RegisterScene(0, "scenes/Root.json");
    manager.RegisterScene(2, "scenes/Main.json");

    manager.LoadSceneNow(0);
    Handle<GameObject> services(manager.Find("Services"));
    Handle<GameObject> startCanvas(manager.Find("StartCanvas"));
    // Loading scene 2 replaces scene 0. StartCanvas goes with its scene, while Services has moved
    // to a persistent scene and its handle stays valid.
    manager.LoadSceneNow(2);

    EXPECT_TRUE(services);
    EXPECT_FALSE(startCanvas);
    EXPECT_TRUE(services->GetScene()->IsPersistent());
    EXPECT_NE(manager.Find("MainCanvas"), nullptr);
}

TEST_F(SceneBindingTest, IsNullOrDestroyedCoversNullLiveAndDestroyedObjects) {
    GameObject& live = manager.CreateGameObject("live");
    GameObject& doomed = manager.CreateGameObject("doomed");
    ItemView& doomedView = doomed.AddComponent<ItemView>();
    Handle<GameObject> doomedHandle(doomed);
    Handle<ItemView> doomedViewHandle(doomedView);
    // Handles to the object, to a component and to the transform are all taken before the
    // destruction, to show that each of them notices it afterwards.
    Handle<Transform> doomedTransform(doomed.GetTransform());
    manager.Destroy(doomed);

    // Destroy waits for the end of the frame.
    EXPECT_FALSE(IsNullOrDestroyed(doomedHandle));
    EXPECT_FALSE(IsNullOrDestroyed(&doomed));
    // Ends the frame, and with it the wait of the pending destruction. The doomed handles report
    // true only from here on; the raw pointer is not used again because its object is gone.
    loop.RunFrame();

    EXPECT_TRUE(IsNullOrDestroyed(nullptr));
    EXPECT_TRUE(IsNullOrDestroyed(Handle<GameObject>()));
    // The cast picks the overload for typed pointers, a different call from the bare nullptr
    // above.
    EXPECT_TRUE(IsNullOrDestroyed(static_cast<const GameObject*>(nullptr)));
    EXPECT_TRUE(IsNullOrDestroyed(std::shared_ptr<IItemView>()));
    EXPECT_FALSE(IsNullOrDestroyed(Handle<GameObject>(live)));
    EXPECT_FALSE(IsNullOrDestroyed(&live));
    EXPECT_FALSE(IsNullOrDestroyed(&live.GetTransform()));
    // A shared pointer to a type outside the scene has no destroyed state, so only null counts.
    EXPECT_FALSE(IsNullOrDestroyed(std::make_shared<int>(1)));
    EXPECT_TRUE(IsNullOrDestroyed(doomedHandle));
    EXPECT_TRUE(EngineObjectExtensions::IsNullOrDestroyed(doomedViewHandle));
    EXPECT_TRUE(IsNullOrDestroyed(doomedTransform));
}

}  // namespace
}  // namespace qf::scenetesting
