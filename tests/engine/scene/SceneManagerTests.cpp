/*
 * Tests how scenes are loaded, unloaded and given their dependency injection containers, and how
 * templates and live objects are copied. The scene tests write small JSON scene files, register
 * them by index, and then either load at once or request a load whose task completes during
 * Frame(). The hook journal shows when loaded objects wake or are destroyed compared with the
 * tasks, events and container work around them. The copying tests check poses, injection before
 * Awake, and whether references lead into the copy or stay with outside objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace engine::scene::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares by distance rather than exactly, since positions and directions come out of
// floating-point transform arithmetic.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

// Unscoped on purpose of use as plain integers: the values go straight into the calls that take a
// scene index and are compared with BuildIndex().
enum SceneIndex { Root = 0, Loading = 1, Main = 2, Gameplay = 3 };

class SceneManagerTest : public SceneFixture {
  protected:
    void SetUp() override {
        // Deducing the pair types turns the names into const char*, so all four elements have the
        // same type, as a braced list in a range-for requires. Names kept as arrays would differ
        // in type by their length.
        for (auto [index, name] : {std::pair{Root, "Root"}, std::pair{Loading, "Loading"},
                                   std::pair{Main, "Main"}, std::pair{Gameplay, "Gameplay"}}) {
            // Each scene holds one root object named after it, such as "MainObject", with a
            // Recorder, so journal entries tell which scene they came from.
            Write(std::string("scenes/") + name + ".json",
                  std::string(R"({"objects": [{"name": ")") + name +
                      R"(Object", "components": [{"type": "Recorder"}]}]})");
            Manager().RegisterScene(index, std::string("scenes/") + name + ".json");
        }
    }

    // Lists scenes in the manager's order. The scene that holds persisting objects isn't part of
    // SceneCount(), so it doesn't show up here.
    std::vector<std::string> LoadedSceneNames() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Manager().SceneCount(); ++i)
            names.push_back(Manager().GetSceneAt(i).Name());
        return names;
    }
};

// Records what code sees right after awaiting a load. The manager and the vector are held by
// reference across the suspension, so both must outlive the task.
task::Task<> LoadThenRecord(SceneManager& manager, int index, std::vector<std::string>& seen) {
    co_await manager.LoadScene(index, LoadSceneMode::Additive);
    seen.push_back("continued in frame " + std::to_string(manager.Loop().FrameCount()));
    Recorder* recorder = manager.FindObjectOfType<Recorder>();
    seen.push_back(recorder && recorder->IsActiveAndEnabled() ? "objects awake" : "objects asleep");
}

TEST_F(SceneManagerTest, LoadingHappensAtTheEndOfTheFrameAndTheTaskCompletesWithObjectsAwake) {
    std::vector<std::string> seen;
    task::Task<> flow = LoadThenRecord(Manager(), Main, seen);
    // The request alone loads nothing; the scene appears only once a frame has run.
    EXPECT_EQ(Manager().GetSceneByIndex(Main), nullptr);
    // Updates go into the same vector as the coroutine's entries, so their relative order can be
    // checked. The load comes after the frame's update passes, so the first update of MainObject
    // belongs to the second frame.
    Recorder::React = [&](Recorder& self, std::string_view hook) {
        if (hook == "Update") seen.push_back("update of " + self.Label());
    };

    Frame();
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_THAT(seen, ElementsAre("continued in frame 1", "objects awake"));
    // The objects are awake and enabled when the task continues, but Start hasn't run yet.
    EXPECT_THAT(TakeJournal(), ElementsAre("MainObject:Awake", "MainObject:OnEnable"));
    Frame();
    EXPECT_THAT(seen, ElementsAre("continued in frame 1", "objects awake", "update of MainObject"));
    Scene* main = Manager().GetSceneByIndex(Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Main");
    EXPECT_EQ(main->Path(), "scenes/Main.json");
    EXPECT_TRUE(main->IsLoaded());
}

TEST_F(SceneManagerTest, SingleLoadsReplaceEverySceneButKeepPersistingObjects) {
    Manager().LoadSceneNow(Root);
    (void)Manager().LoadSceneNow(Main, LoadSceneMode::Additive);
    // Root is still the active scene after the additive load, so "kept" is created there and would
    // go with it if it weren't moved to the persistent scene.
    GameObject& kept = Manager().CreateGameObject("kept");
    kept.AddComponent<Recorder>();
    Manager().DontDestroyOnLoad(kept);
    // A handle can be tested safely after the load, when the object it was made from no longer
    // exists.
    Handle<GameObject> rootObject(Manager().Find("RootObject"));
    TakeJournal();

    // The default mode replaces every loaded scene, not just the active one, so both Root and Main
    // must go.
    task::Task<> load = Manager().LoadScene(Gameplay);
    Frame();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_THAT(LoadedSceneNames(), ElementsAre("Gameplay"));
    EXPECT_EQ(Manager().GetActiveScene()->BuildIndex(), Gameplay);
    EXPECT_FALSE(rootObject);
    ASSERT_NE(Manager().Find("kept"), nullptr);
    EXPECT_TRUE(kept.GetScene()->IsPersistent());
    std::vector<std::string> journal = TakeJournal();
    EXPECT_THAT(journal, ::testing::Contains("RootObject:OnDestroy"));
    EXPECT_THAT(journal, ::testing::Contains("MainObject:OnDestroy"));
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("kept:OnDestroy")));
}

TEST_F(SceneManagerTest, AdditiveLoadsKeepTheActiveSceneAndUnloadsRemoveOneScene) {
    Manager().LoadSceneNow(Root);
    task::Task<> main = Manager().LoadScene(Main, LoadSceneMode::Additive);
    // Both requests wait for the same frame and are carried out in the order made. With Main
    // loaded first, Root is no longer the last scene. Unloading it first would fault, as the test
    // of impossible unloads shows.
    task::Task<> unloadRoot = Manager().UnloadScene(Root);
    Frame();
    ASSERT_TRUE(main.IsCompletedSuccessfully());
    ASSERT_TRUE(unloadRoot.IsCompletedSuccessfully());
    EXPECT_THAT(LoadedSceneNames(), ElementsAre("Main"));
    // The active scene went with Root, so the one left took over.
    EXPECT_EQ(Manager().GetActiveScene(), Manager().GetSceneByIndex(Main));

    (void)Manager().LoadSceneNow(Gameplay, LoadSceneMode::Additive);
    EXPECT_EQ(Manager().GetActiveScene()->Name(), "Main");
    // An additive load leaves the active scene alone, so it has to be switched explicitly. New
    // objects then go to the scene made active.
    Manager().SetActiveScene(*Manager().GetSceneByIndex(Gameplay));
    EXPECT_EQ(Manager().CreateGameObject("made").GetScene(), Manager().GetSceneByIndex(Gameplay));
}

TEST_F(SceneManagerTest, UnloadRequestsThatCannotBeCarriedOutFault) {
    Manager().LoadSceneNow(Main);
    // Requests to unload a scene that isn't loaded, or the last one left, are accepted and fail
    // through their tasks, each with its own exception type. Loading an unregistered index is
    // different: it throws from the call itself.
    task::Task<> notLoaded = Manager().UnloadScene(Gameplay);
    task::Task<> last = Manager().UnloadScene(Main);
    Frame();
    EXPECT_TRUE(notLoaded.IsFaulted());
    EXPECT_THROW(notLoaded.Result(), std::invalid_argument);
    EXPECT_TRUE(last.IsFaulted());
    EXPECT_THROW(last.Result(), std::logic_error);
    EXPECT_THAT(LoadedSceneNames(), ElementsAre("Main"));
    EXPECT_THROW((void)Manager().LoadScene(42), std::invalid_argument);
}

TEST_F(SceneManagerTest, SceneEventsAnnounceLoadsAndUnloads) {
    std::vector<std::string> events;
    // Both callbacks hold the vector by reference, so they are disposed while it still exists and
    // before the fixture ends the remaining scenes.
    auto loaded = Manager().OnSceneLoaded()->Subscribe(
        [&](Scene* scene) { events.push_back("loaded " + scene->Name()); });
    auto unloaded = Manager().OnSceneUnloaded()->Subscribe(
        [&](Scene* scene) { events.push_back("unloaded " + scene->Name()); });
    Manager().LoadSceneNow(Root);
    Manager().LoadSceneNow(Main);
    loaded->Dispose();
    unloaded->Dispose();
    // The manager starts out with a scene called "Untitled", which the first load replaces. The
    // old scene's unload is announced before the new scene's load.
    EXPECT_THAT(events, ElementsAre("unloaded Untitled", "loaded Root", "unloaded Root", "loaded Main"));
}

// Writes its text to the hook journal when disposed, so that disposal can be placed in order among
// the lifecycle hooks.
class Marker : public rx::IDisposable {
  public:
    explicit Marker(std::string text) : _text(std::move(text)) {}
    void Dispose() override { Journal().push_back(_text); }

  private:
    std::string _text;
};

TEST_F(SceneManagerTest, TheProviderBuildsEachScenesContainerBeforeItsObjectsAreInjectedAndAwake) {
    Write("scenes/Greeting.json",
          R"({"objects": [{"name": "greeter", "components": [{"type": "Greeter"}, {"type": "Recorder"}]}]})");
    Manager().RegisterScene(7, "scenes/Greeting.json");
    std::vector<std::string> seenByProvider;
    // The provider runs when the scene's objects exist but are neither injected nor awake, and
    // before the manager's own search includes the scene. Bindings made here are therefore ready
    // for injection.
    Manager().SetSceneContainerProvider([&](Scene& scene) {
        const bool inManager = Manager().FindObjectOfType<Greeter>() != nullptr;
        const bool inScene = scene.FindObjectOfType<Greeter>() != nullptr;
        seenByProvider.push_back(scene.Name() + (inScene ? " with a greeter" : " without a greeter") +
                                 (inManager ? ", found by the manager" : ", not yet found by the manager"));
        // Reads the journal without taking it, so any entry from an object that woke too early
        // would still be there for later checks.
        seenByProvider.push_back(Journal().empty() ? "nothing awake" : "something awake");
        auto container = di::Container::Create();
        container->BindInterfacesTo<Greeting>().AsSingle();
        // Ties the marker to the scene's lifetime, so that unloading the scene disposes it.
        scene.Disposables().Add(std::make_shared<Marker>("context of " + scene.Name() + " disposed"));
        return container;
    });

    Scene& scene = Manager().LoadSceneNow(7);
    // The manager's search only sees loaded scenes; the provider searches the scene it is given.
    EXPECT_THAT(seenByProvider,
                ElementsAre("Greeting with a greeter, not yet found by the manager", "nothing awake"));
    Greeter& greeter = *scene.GetRootGameObjects()[0]->GetComponent<Greeter>();
    // Injection must happen exactly once, and before Awake, which is where the greeter notes
    // whether it had its greeting.
    EXPECT_EQ(greeter.injections, 1);
    EXPECT_TRUE(greeter.hadGreetingInAwake);
    EXPECT_EQ(greeter.greeting->Text(), "hello");
    ASSERT_NE(scene.Container(), nullptr);
    TakeJournal();

    Manager().LoadSceneNow(Main);
    std::vector<std::string> journal = TakeJournal();
    // Guards the three index accesses below. Main's own hooks follow in the same journal, so only
    // the beginning is compared: the old objects are destroyed first, and the scene's disposables
    // after them, so OnDestroy can still use what they hold.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "greeter:OnDisable");
    EXPECT_EQ(journal[1], "greeter:OnDestroy");
    EXPECT_EQ(journal[2], "context of Greeting disposed");
}

TEST_F(SceneManagerTest, AThrowingProviderFaultsTheLoadAndLeavesNoScene) {
    // Root is loaded before the provider is installed, so only the load of Main can fail.
    Manager().LoadSceneNow(Root);
    Manager().SetSceneContainerProvider(
        [](Scene&) -> std::shared_ptr<di::Container> { throw std::runtime_error("installer failed"); });
    task::Task<> load = Manager().LoadScene(Main, LoadSceneMode::Additive);
    Frame();
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), std::runtime_error);
    // The exception reaches the caller through the task, and the half-built scene is removed
    // without any of its objects waking. Root stays loaded.
    EXPECT_THAT(LoadedSceneNames(), ElementsAre("Root"));
    EXPECT_EQ(Manager().Find("MainObject"), nullptr);
    EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("MainObject:Awake")));
}

class InstantiateTest : public SceneFixture {
  protected:
    void SetUp() override {
        // The turret points at its own child through the id "barrel", so the tests can tell
        // whether a copy refers to its own barrel or to the template's. Its position of (0, 0, 1)
        // serves as the base for the pose checks.
        Write("templates/Turret.json", R"({"objects": [{
          "name": "Turret", "transform": {"position": [0, 0, 1]},
          "components": [{"type": "Everything", "fields": {"_target": {"ref": "barrel"}, "_speed": 3}},
                         {"type": "Greeter"}],
          "children": [{"id": "barrel", "name": "Barrel", "transform": {"position": [0, 1, 0]},
                        "components": [{"type": "Recorder"}]}]
        }]})");
    }
};

TEST_F(InstantiateTest, CopiesOfATemplateAreInjectedBeforeTheyWakeAndReferToThemselves) {
    GameObject& original = Manager().LoadTemplate("templates/Turret.json");
    auto container = di::Container::Create();
    container->BindInterfacesTo<Greeting>().AsSingle();
    GameObject& parent = Manager().CreateGameObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});

    InstantiateOptions options;
    options.parent = &parent.GetTransform();
    // The options hold a plain pointer, so the local container has to stay alive through both
    // Instantiate() calls.
    options.container = container.get();
    GameObject& first = Manager().Instantiate(original, options);
    GameObject& second = Manager().Instantiate(original, options);

    // The template's position is taken as local to the parent: (10, 0, 0) plus (0, 0, 1) gives
    // (10, 0, 1).
    EXPECT_THAT(first.GetTransform().Position(), Near(glm::vec3(10, 0, 1)));
    for (GameObject* copy : {&first, &second}) {
        EXPECT_EQ(copy->GetScene(), Manager().GetActiveScene());
        // The reference inside the template must be redirected to the barrel of this particular
        // copy.
        EXPECT_EQ(copy->GetComponent<Everything>()->_target.Get(),
                  &copy->GetTransform().GetChild(0).GetGameObject());
        EXPECT_FLOAT_EQ(copy->GetComponent<Everything>()->_speed, 3.0f);
        EXPECT_TRUE(copy->GetComponent<Greeter>()->hadGreetingInAwake);
    }
    // Only Barrel has a Recorder, so the two pairs are the two copies, the first fully awake
    // before the second is made. There is no third pair, so the template itself never wakes.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Barrel:Awake", "Barrel:OnEnable", "Barrel:Awake", "Barrel:OnEnable"));
}

TEST_F(InstantiateTest, PosesFollowTheFormUsed) {
    GameObject& original = Manager().LoadTemplate("templates/Turret.json");
    GameObject& parent = Manager().CreateGameObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});

    GameObject& atRoot = Manager().Instantiate(original);
    GameObject& local = Manager().Instantiate(original, &parent.GetTransform());
    // The last argument keeps the template's pose in world space. The copy stays at (0, 0, 1)
    // although its parent is at (10, 0, 0), whereas the form without it ends up at (10, 0, 1).
    GameObject& world = Manager().Instantiate(original, &parent.GetTransform(), true);
    // An explicit position and rotation are in world space even with a parent. The quarter turn
    // about Y makes the copy face along +X.
    GameObject& placed =
        Manager().Instantiate(original, {1, 2, 3}, EulerDegrees({0, 90, 0}), &parent.GetTransform());

    EXPECT_EQ(atRoot.GetTransform().Parent(), nullptr);
    EXPECT_THAT(atRoot.GetTransform().Position(), Near(glm::vec3(0, 0, 1)));
    EXPECT_THAT(local.GetTransform().Position(), Near(glm::vec3(10, 0, 1)));
    EXPECT_THAT(world.GetTransform().Position(), Near(glm::vec3(0, 0, 1)));
    EXPECT_THAT(placed.GetTransform().Position(), Near(glm::vec3(1, 2, 3)));
    EXPECT_THAT(placed.GetTransform().Forward(), Near(glm::vec3(1, 0, 0)));
    EXPECT_EQ(placed.GetTransform().Parent(), &parent.GetTransform());
}

TEST_F(InstantiateTest, CopyingALiveObjectCopiesAuthoredFieldsOnlyAndKeepsOutsideReferences) {
    GameObject& outside = Manager().CreateGameObject("outside");
    GameObject& source = Manager().CreateGameObject("source");
    source.SetTag("Enemy");
    source.SetLayer(4);
    GameObject& inner = Manager().CreateGameObject("inner", &source.GetTransform());
    Everything& everything = source.AddComponent<Everything>();
    everything._target = Handle<GameObject>(inner);
    everything._anchor = Handle<Transform>(outside.GetTransform());
    // Mixes a reference into the copied tree with one outside it, so the list must be handled
    // element by element rather than as a whole.
    everything._waypoints = {Handle<GameObject>(source), Handle<GameObject>(outside)};
    Recorder& recorder = inner.AddComponent<Recorder>();
    recorder.label = "authored";
    // Set to a value other than zero so that a copied runtime counter would show. The label and
    // the enabled flag are authored state and must carry over.
    recorder.updates = 5;
    recorder.SetEnabled(false);
    everything._recorder = Handle<Recorder>(recorder);

    // Given a component, Instantiate() copies its whole object, children included, and returns the
    // matching component on the copy.
    Everything& copy = Manager().Instantiate(everything);
    GameObject& copyObject = copy.GetGameObject();
    GameObject& copyInner = copyObject.GetTransform().GetChild(0).GetGameObject();

    EXPECT_NE(&copyObject, &source);
    EXPECT_EQ(copyObject.Tag(), "Enemy");
    EXPECT_EQ(copyObject.Layer(), 4);
    // References to the source or its child now lead to their counterparts in the copy, while
    // those to "outside" are kept as they were.
    EXPECT_EQ(copy._target.Get(), &copyInner);
    EXPECT_EQ(copy._anchor.Get(), &outside.GetTransform());
    EXPECT_THAT(copy._waypoints, ElementsAre(Handle<GameObject>(copyObject), Handle<GameObject>(outside)));
    Recorder& copiedRecorder = *copyInner.GetComponent<Recorder>();
    EXPECT_EQ(copy._recorder.Get(), &copiedRecorder);
    EXPECT_EQ(copiedRecorder.label, "authored");
    EXPECT_EQ(copiedRecorder.updates, 0);
    EXPECT_FALSE(copiedRecorder.Enabled());
}

TEST_F(InstantiateTest, DefaultParentsBelongToOneContainerAndDoNotPassToSubContainers) {
    auto root = di::Container::Create();
    auto child = root->CreateSubContainer();
    GameObject& holder = Manager().CreateGameObject("ProjectContext");
    // The default parent is recorded for this one container. The sub-container gets none, even
    // though it was created from it.
    Manager().SetDefaultParent(root, &holder.GetTransform());
    EXPECT_EQ(Manager().DefaultParentOf(*root), &holder.GetTransform());
    EXPECT_EQ(Manager().DefaultParentOf(*child), nullptr);
    // The manager doesn't keep the holder alive, and once it is destroyed the lookup gives null
    // rather than a stale pointer.
    Manager().DestroyImmediate(holder);
    EXPECT_EQ(Manager().DefaultParentOf(*root), nullptr);
}

}  // namespace
}  // namespace engine::scene::testing
