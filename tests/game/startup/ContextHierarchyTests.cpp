/*
 * Checks how dependency containers are chained when scenes and objects start their contexts: which
 * parent a container hangs off, what gets injected, and in what order things end. Scenes are JSON
 * texts written into a temporary content folder, so a test picks the installers and the label they
 * bind. A Probe in the scene copies what its container resolved, and a journal shared by the
 * process records endings, so assertions can read plain values afterwards. A parent must be named
 * before loading a scene whose context runs on load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/context/SceneContext.h"
#include "tests/game/startup/ContentFolder.h"

namespace qf::startup_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Static, so components and bound services can write to it without knowing the fixture. It
// outlives each test, which is why the fixture clears it first: objects destroyed during one
// test's tear-down still add entries.
std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

// The label tells which installer's binding answered, for example "scene", "root" or "child".
struct Marker {
    std::string label;
};
// Bound only in the fixture's parent container. A scene that can resolve it therefore proves that
// lookup climbs from the scene's container to its parent.
struct ParentThing {};

// Shows both halves of a context's life: the count grows while its container is ticked, and the
// journal entry marks the moment the container's disposables are ended.
class TickCounter : public engine::di::ITickable, public engine::rx::IDisposable {
  public:
    void Tick() override { ++ticks; }
    void Dispose() override { Journal().push_back("context-ended"); }
    int ticks = 0;
};

class MarkerInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<MarkerInstaller>& fields) {
        fields.Add("_label", &MarkerInstaller::_label);
    }
    void InstallBindings(engine::di::Container& container) override {
        container.BindInstance<Marker>(std::make_shared<Marker>(Marker{_label}));
        // One instance serves all three types. The counter a test resolves by its class is
        // therefore the same object that is ticked and disposed through the interfaces.
        container.Bind<TickCounter, engine::di::ITickable, engine::rx::IDisposable>()
            .To<TickCounter>()
            .AsSingle();
    }

  private:
    std::string _label;
};

class Probe final : public engine::scene::Component {
  public:
    // A missing Marker is an error here, while a missing ParentThing is an expected answer and
    // gives false. In a scene without a context this is not run, so label stays empty.
    void Inject(engine::di::Container& container) override {
        label = container.Resolve<Marker>()->label;
        sawParent = container.TryResolve<ParentThing>() != nullptr;
    }
    std::string label;
    bool sawParent = false;

  protected:
    void OnDestroy() override { Journal().push_back("object-destroyed"); }
};

constexpr int Scene = 5;
constexpr int Plain = 6;

const char* const ContextScene = R"({"objects": [
  {"name": "Context", "components": [
    {"type": "SceneContext", "fields": {"_monoInstallers": [{"ref": "installer"}]}},
    {"type": "MarkerInstaller", "id": "installer", "fields": {"_label": "scene"}}]},
  {"name": "Probe", "components": [{"type": "Probe"}]}]})";

// Members are built in the order declared: the hierarchy needs the scene manager inside content,
// so content comes first and is destroyed last.
class ContextHierarchyTest : public ::testing::Test {
  protected:
    ContextHierarchyTest() {
        Journal().clear();
        // The names must match the "type" strings in the scene texts, since that is how the
        // authored components find their classes.
        content.registry.Register<MarkerInstaller>("MarkerInstaller");
        content.registry.Register<Probe>("Probe");
        content.Write("scenes/S.json", ContextScene);
        content.Write("scenes/Plain.json",
                      R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]}]})");
        content.scenes->RegisterScene(Scene, "scenes/S.json");
        content.scenes->RegisterScene(Plain, "scenes/Plain.json");
        parent->BindInstance<ParentThing>(std::make_shared<ParentThing>());
    }
    // Runs before any member is destroyed, so the scene manager still exists while the root ends.
    // It also runs in tests that made no root, and a second time after the test that disposes the
    // root itself.
    ~ContextHierarchyTest() override { hierarchy->DisposeRoot(); }

    // The scene must hold a Probe, as S.json and Plain.json do, because the result is dereferenced
    // unchecked.
    Probe& ProbeOf(engine::scene::Scene& scene) { return *scene.FindObjectOfType<Probe>(); }

    ContentFolder content;
    std::shared_ptr<ContextHierarchy> hierarchy = ContextHierarchy::Create(*content.scenes);
    std::shared_ptr<engine::di::Container> parent = engine::di::Container::Create();
};

TEST_F(ContextHierarchyTest, ASceneContextHangsOffTheNamedParentAndInjectsItsScene) {
    hierarchy->NameParent(parent);
    engine::scene::Scene& scene = content.scenes->LoadSceneNow(Scene);
    EXPECT_EQ(ProbeOf(scene).label, "scene");
    EXPECT_TRUE(ProbeOf(scene).sawParent);
    ASSERT_NE(scene.Container(), nullptr);
    EXPECT_EQ(scene.Container()->Parent(), parent);
    EXPECT_EQ(&ContextHierarchy::Of(*content.scenes), hierarchy.get());
}

TEST_F(ContextHierarchyTest, ObjectsMadeThroughASceneContextGoUnderItsAuthoredDefaultParent) {
    content.Write("scenes/Parented.json", R"({"objects": [
      {"name": "Context", "components": [
        {"type": "SceneContext", "fields": {"_monoInstallers": [{"ref": "installer"}],
                                            "_defaultParent": {"ref": "spawned"}}},
        {"type": "MarkerInstaller", "id": "installer", "fields": {"_label": "parented"}}]},
      {"id": "spawned", "name": "Spawned"}]})");
    constexpr int Parented = 7;
    content.scenes->RegisterScene(Parented, "scenes/Parented.json");
    hierarchy->NameParent(parent);

    engine::scene::Scene& plain = content.scenes->LoadSceneNow(Scene);
    // The shared scene text has no "_defaultParent", so null is the answer expected here; the
    // second scene differs by naming the object with id "spawned".
    EXPECT_EQ(content.scenes->DefaultParentOf(*plain.Container()), nullptr) << "none authored";
    engine::scene::Scene& parented =
        content.scenes->LoadSceneNow(Parented, engine::scene::LoadSceneMode::Additive);
    engine::scene::Transform* chosen = content.scenes->DefaultParentOf(*parented.Container());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetGameObject().Name(), "Spawned");
}

TEST_F(ContextHierarchyTest, ASceneWithoutAContextIsNotInjected) {
    // A parent is named on purpose: the empty label then comes from the scene having no
    // SceneContext, not from a missing parent.
    hierarchy->NameParent(parent);
    engine::scene::Scene& scene = content.scenes->LoadSceneNow(Plain);
    EXPECT_EQ(scene.Container(), nullptr);
    EXPECT_EQ(ProbeOf(scene).label, "");
}

TEST_F(ContextHierarchyTest, ASceneContextWithoutANamedParentFailsItsLoad) {
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked too. It has
    // to name the scene, "S", for the author of the content to find it.
    try {
        content.scenes->LoadSceneNow(Scene);
        ADD_FAILURE() << "loaded";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(),
                    HasSubstr("No live parent container is named for the context of scene \"S\""));
    }
    // The failed load must not leave a half-built scene registered as loaded.
    EXPECT_EQ(content.scenes->GetSceneByIndex(Scene), nullptr);
}

TEST_F(ContextHierarchyTest, TheSceneContextTicksWhileItsSceneIsLoadedAndEndsAfterItsObjects) {
    hierarchy->NameParent(parent);
    engine::scene::Scene& scene = content.scenes->LoadSceneNow(Scene);
    // The shared pointer keeps the counter readable after its container has ended.
    auto counter = scene.Container()->Resolve<TickCounter>();
    content.loop.Run(3);
    EXPECT_EQ(counter->ticks, 3);

    // Replacing the scene destroys its Probe first and ends the context second, so an object can
    // still use its services in OnDestroy. No frame runs between the load and the check.
    content.scenes->LoadSceneNow(Plain);
    EXPECT_THAT(Journal(), ElementsAre("object-destroyed", "context-ended"));
    // Three more frames leave the count at 3 instead of 6, so the ended context is no longer
    // ticked.
    content.loop.Run(3);
    EXPECT_EQ(counter->ticks, 3);
}

TEST_F(ContextHierarchyTest, TheRootContextRunsOnceByCodeAndOutlivesItsScene) {
    content.Write("scenes/Root.json", R"({"objects": [{"name": "Context", "components": [
      {"type": "SceneContext", "fields": {"_runOnLoad": false, "_monoInstallers": [{"ref": "installer"}]}},
      {"type": "MarkerInstaller", "id": "installer", "fields": {"_label": "root"}}]}]})");
    content.scenes->RegisterScene(0, "scenes/Root.json");
    engine::scene::Scene& rootScene = content.scenes->LoadSceneNow(0);
    // With "_runOnLoad" false the scene loads without a named parent and gets no container of its
    // own until Run is called.
    EXPECT_EQ(rootScene.Container(), nullptr);
    auto* context = rootScene.FindObjectOfType<SceneContext>();
    EXPECT_FALSE(context->IsRunning());

    // Running by code with no parent named makes this container the root and names it as the
    // parent for later contexts, which is why this test never calls NameParent.
    context->Run();
    auto root = hierarchy->RootContainer();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(context->GetContainer(), root);
    EXPECT_EQ(root->Resolve<Marker>()->label, "root");
    EXPECT_EQ(root->Resolve<ContextHierarchy>().get(), hierarchy.get());
    EXPECT_EQ(hierarchy->NamedParent(), root);
    EXPECT_THROW(context->Run(), std::logic_error);

    // What the root makes without a parent lives on below a persistent object.
    engine::scene::Transform* holder = content.scenes->DefaultParentOf(*root);
    ASSERT_NE(holder, nullptr);
    // This replaces scene 0, and the context pointer is not used past this point. The holder stays
    // valid because it sits in the persistent scene.
    content.scenes->LoadSceneNow(Scene);
    EXPECT_TRUE(holder->GetGameObject().GetScene()->IsPersistent());
    EXPECT_EQ(content.scenes->GetSceneByIndex(0), nullptr);
    EXPECT_EQ(hierarchy->RootContainer(), root);
    EXPECT_EQ(content.scenes->GetSceneByIndex(Scene)->Container()->Parent(), root);

    hierarchy->DisposeRoot();
    EXPECT_EQ(hierarchy->RootContainer(), nullptr);
    // The local pointer still keeps the container object alive, so what is checked is its dropped
    // state, not its destruction.
    EXPECT_TRUE(root->IsDropped());
}

TEST_F(ContextHierarchyTest, AnObjectContextRunsUnderTheNamedParentAndEndsWithItsObject) {
    content.Write("templates/Child.json", R"({"objects": [{"name": "Child", "components": [
      {"type": "SavegameContextView", "fields": {"_monoInstallers": [{"ref": "installer"}]}},
      {"type": "MarkerInstaller", "id": "installer", "fields": {"_label": "child"}}]}]})");
    // Plain has no context, so it can load before a parent is named, and its Probe adds nothing to
    // the journal while it stays loaded.
    content.scenes->LoadSceneNow(Plain);
    hierarchy->NameParent(parent);
    auto& copy = content.scenes->Instantiate(
        *content.scenes->LoadTemplate("templates/Child.json").GetComponent<SavegameContextView>());
    copy.Run();
    auto container = copy.GetContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Parent(), parent);
    EXPECT_EQ(container->Resolve<Marker>()->label, "child");
    // Unlike a scene context with no authored default parent, an object context offers its own
    // transform, so what it makes goes under the copy.
    EXPECT_EQ(content.scenes->DefaultParentOf(*container), &copy.GetTransform());
    EXPECT_THROW(copy.Run(), std::logic_error);

    content.scenes->Destroy(copy.GetGameObject());
    // A frame is run before the checks so that the destruction can take effect. The journal then
    // holds one entry, as the template has no Probe.
    content.loop.Run(1);
    EXPECT_THAT(Journal(), ElementsAre("context-ended"));
    EXPECT_TRUE(container->IsDropped());
}

}  // namespace
}  // namespace qf::startup_testing
