/*
 * Drives the scene manager frame by frame and checks which lifecycle hooks run, in what order, and
 * when handles stop pointing at live objects. Spawn() makes an object with a Recorder, whose hooks
 * write "label:hook" entries to a shared journal, and the tests compare that journal with the
 * order they expect. Taking the journal also empties it, so each check covers only what happened
 * since the last one, and set-up entries have to be taken out before the step under test. Where a
 * test must act in the middle of a pass, it installs a callback in the static Recorder::React,
 * which sees the recorder and the hook name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace engine::scene::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public SceneFixture {
  protected:
    // The new object is active, so Awake and OnEnable have already run when this returns. Tests
    // that don't care about those two entries call TakeJournal() straight afterwards.
    Recorder& Spawn(const std::string& name, Transform* parent = nullptr) {
        return Manager().CreateGameObject(name, parent).AddComponent<Recorder>();
    }
};

TEST_F(LifecycleTest, HooksRunInEngineOrderFromCreationToDestruction) {
    Recorder& recorder = Spawn("a");
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable"));

    // Start waits for the first frame and comes ahead of that frame's FixedUpdate. The second
    // frame below shows that it isn't repeated.
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));

    // Destroy() only marks the object. It still gets all the per-frame hooks of the next frame,
    // and OnDisable and OnDestroy follow after LateUpdate, so nothing is logged until Frame()
    // runs.
    Manager().Destroy(recorder.GetGameObject());
    EXPECT_THAT(TakeJournal(), IsEmpty());
    Frame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

struct CreationCase {
    const char* name;
    const char* hook;  // the spawner's hook that creates the new object in frame 1
};

// Joins the Spawn() helper with a parameter that names the hook in which the spawner creates a
// second object.
class CreatedDuringAPassTest : public LifecycleTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreatedDuringAPassTest, StartsInTheNextFrameBeforeItsFirstUpdate) {
    Spawn("spawner");
    Frame();
    // The label test keeps the new object's own hooks from spawning again, and the frame test
    // limits creation to the second Frame() call. Without it the third frame would add another
    // "late" and break the exact order checked at the end.
    Recorder::React = [this](Recorder& self, std::string_view hook) {
        if (self.Label() == "spawner" && hook == GetParam().hook && loop.FrameCount() == 2) Spawn("late");
    };
    TakeJournal();
    Frame();
    std::vector<std::string> journal = TakeJournal();
    EXPECT_THAT(journal, ::testing::Contains("late:Awake"));
    // Awake runs inside the pass that created the object, but none of the other hooks may run in
    // that frame, not even passes that come later. An object made in FixedUpdate, for example,
    // must not get the Update of the same frame.
    for (const char* hook : {"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"})
        EXPECT_THAT(journal, ::testing::Not(::testing::Contains(hook)));

    // In the following frame Start comes before the first pass, and within each pass the older
    // spawner goes first.
    Frame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("late:Start", "spawner:FixedUpdate", "late:FixedUpdate", "spawner:Update",
                            "late:Update", "spawner:LateUpdate", "late:LateUpdate"));
}

// The case name becomes the suffix of the test name, so it must be unique within the suite and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Passes, CreatedDuringAPassTest,
                         ::testing::Values(CreationCase{"FixedUpdate", "FixedUpdate"},
                                           CreationCase{"Update", "Update"},
                                           CreationCase{"LateUpdate", "LateUpdate"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivatedAndAwakeRunsOnce) {
    GameObject& object = Manager().CreateGameObject("a");
    // Deactivation has to come before AddComponent(). On an active object, Awake and OnEnable
    // would run during the add, and there would be no delayed waking to observe.
    object.SetActive(false);
    object.AddComponent<Recorder>();
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());

    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable"));
    // Switching off and on again yields OnDisable and OnEnable without a second Awake. Start is
    // still outstanding, because no frame has run while the object was active.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnDisable", "a:OnEnable"));
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, ADisabledComponentIsAwakeButNeverStartsUntilEnabled) {
    GameObject& object = Manager().CreateGameObject("a");
    object.SetActive(false);
    Recorder& recorder = object.AddComponent<Recorder>();
    // The component is disabled while its object is inactive, so it hasn't been woken yet.
    // Activating the object then runs Awake alone, since Awake depends on the object and OnEnable
    // also on the component's own flag.
    recorder.SetEnabled(false);
    object.SetActive(true);
    Frame(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake"));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());

    // OnEnable runs at once, inside SetEnabled(), while Start waits for the next frame although
    // two frames have already passed.
    recorder.SetEnabled(true);
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
    Frame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsChildrenAndReactivatingEnablesThem) {
    GameObject& parent = Manager().CreateGameObject("parent");
    Recorder& child = Spawn("child", &parent.GetTransform());
    TakeJournal();

    // The child's own flag stays true and only its state in the hierarchy changes. That is how
    // activating the parent brings the child back without touching the child itself. The parent
    // has no Recorder, so only child entries appear.
    parent.SetActive(false);
    EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(child.GetGameObject().ActiveSelf());
    EXPECT_THAT(TakeJournal(), ElementsAre("child:OnDisable"));
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("child:OnEnable"));
}

TEST_F(LifecycleTest, ComponentDisabledDuringAPassMissesTheRestOfIt) {
    Recorder& first = Spawn("first");
    Recorder& second = Spawn("second");
    // Gets both Start calls out of the way, so the frame under test holds only the per-frame
    // hooks.
    Frame();
    TakeJournal();
    // The first recorder updates before the second, so it can switch the second off before its
    // turn. OnDisable is logged right there in the middle of the pass, and the second gets neither
    // Update nor LateUpdate.
    Recorder::React = [&](Recorder& self, std::string_view hook) {
        if (&self == &first && hook == "Update") second.SetEnabled(false);
    };
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("first:FixedUpdate", "second:FixedUpdate", "first:Update",
                                           "second:OnDisable", "first:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingATreeDisablesEverythingBeforeAnythingIsDestroyed) {
    Recorder& parent = Spawn("parent");
    Recorder& child = Spawn("child", &parent.GetTransform());
    Handle<GameObject> parentHandle(parent.GetGameObject());
    Handle<Recorder> childHandle(child);
    bool handleAliveInOnDestroy = false;
    // Samples the child's handle from inside its own OnDestroy, where it must still resolve. Once
    // the frame is over it must read as null.
    Recorder::React = [&](Recorder& self, std::string_view hook) {
        if (&self == &child && hook == "OnDestroy") handleAliveInOnDestroy = static_cast<bool>(childHandle);
    };
    TakeJournal();

    Manager().Destroy(parent.GetGameObject());
    // Until the frame ends, a destroyed object still resolves through handles and can be found by
    // name.
    EXPECT_TRUE(parentHandle);
    EXPECT_EQ(Manager().Find("child"), &child.GetGameObject());
    Frame();

    // The frame also logs Start and the update hooks, so this checks only that the four entries
    // are present, in any order. Their order is pinned by the DestroyImmediate() test that
    // follows.
    EXPECT_THAT(TakeJournal(), ::testing::IsSupersetOf({"parent:OnDisable", "child:OnDisable",
                                                        "parent:OnDestroy", "child:OnDestroy"}));
    EXPECT_TRUE(handleAliveInOnDestroy);
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(Manager().Find("child"), nullptr);
}

TEST_F(LifecycleTest, OnDisableOfTheWholeTreeComesBeforeAnyOnDestroy) {
    Recorder& parent = Spawn("parent");
    Spawn("child", &parent.GetTransform());
    TakeJournal();
    // No frame is needed here. The tree is walked twice, parent before child each time: first to
    // disable everything, then to destroy it. A child's OnDisable can therefore still rely on a
    // parent that hasn't had its OnDestroy.
    Manager().DestroyImmediate(parent.GetGameObject());
    EXPECT_THAT(TakeJournal(),
                ElementsAre("parent:OnDisable", "child:OnDisable", "parent:OnDestroy", "child:OnDestroy"));
}

TEST_F(LifecycleTest, DestroyTwiceRunsTheHooksOnce) {
    Recorder& recorder = Spawn("a");
    TakeJournal();
    Manager().Destroy(recorder.GetGameObject());
    // The second request for an object already waiting to be destroyed must neither fail nor queue
    // another OnDestroy.
    Manager().Destroy(recorder.GetGameObject());
    Frame();
    std::vector<std::string> journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:OnDestroy"), 1);
}

struct DelayCase {
    const char* name;
    float timeScale;
    float delay;
    int framesAlive;  // frames after which it still exists; it goes in the next one
};

class DestroyDelayTest : public LifecycleTest, public ::testing::WithParamInterface<DelayCase> {};

// With frames of 0.02 s, a delay of 0.025 at full speed survives frame 1 (0.02) and ends in frame
// 2 (0.04). At half speed a frame adds 0.01, so it survives 0.02 after two frames and ends at
// 0.03. A delay of 0.09 survives four frames (0.08) and ends in the fifth (0.10).
TEST_P(DestroyDelayTest, DelayRunsOnScaledTime) {
    const DelayCase& c = GetParam();
    loop.SetTimeScale(c.timeScale);
    Handle<GameObject> object(Manager().CreateGameObject("a"));
    Manager().Destroy(*object, c.delay);
    // With no delay this runs zero frames, so the first check shows that Destroy() itself leaves
    // the object alive.
    Frame(c.framesAlive);
    EXPECT_TRUE(object) << "destroyed too early";
    Frame();
    EXPECT_FALSE(object) << "still there one frame later";
}

// Frames of 0.02 s.
INSTANTIATE_TEST_SUITE_P(Delays, DestroyDelayTest,
                         ::testing::Values(DelayCase{"NoDelayAtTheEndOfTheFirstFrame", 1.0f, 0.0f, 0},
                                           DelayCase{"DueBetweenFrames", 1.0f, 0.025f, 1},
                                           DelayCase{"HalfSpeed", 0.5f, 0.025f, 2},
                                           DelayCase{"LongerDelay", 1.0f, 0.09f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, PausedTimeHoldsADelayedDestroy) {
    Handle<GameObject> object(Manager().CreateGameObject("a"));
    // At scale 0 the scaled clock stands still, so even a delay shorter than one frame doesn't
    // expire in ten frames.
    loop.SetTimeScale(0);
    Manager().Destroy(*object, 0.01f);
    Frame(10);
    EXPECT_TRUE(object);
}

TEST_F(LifecycleTest, DestroyImmediateInAwakeSkipsOnEnable) {
    // Awake runs inside Spawn(), so the object is already destroyed when Spawn() returns and a
    // handle made afterwards is dead from the start. OnDisable is missing from the journal because
    // the component was never enabled.
    Recorder::React = [this](Recorder& self, std::string_view hook) {
        if (hook == "Awake") Manager().DestroyImmediate(self.GetGameObject());
    };
    Recorder& recorder = Spawn("a");
    Handle<Recorder> handle(recorder);
    EXPECT_FALSE(handle);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnDestroy"));
    Frame();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject& object = Manager().CreateGameObject("a");
    Recorder& recorder = object.AddComponent<Recorder>();
    object.AddComponent<Plain>();
    Handle<Recorder> handle(recorder);
    TakeJournal();

    // Destroying a component is deferred just like destroying an object, so the recorder still
    // gets Start and one full round of updates before it goes.
    Manager().Destroy(recorder);
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate",
                                           "a:OnDisable", "a:OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(object.GetComponent<Plain>(), nullptr);
    // Only Plain is left in the count, which shows that the object's Transform isn't included in
    // it.
    EXPECT_EQ(object.ComponentCount(), 1u);
}

TEST_F(LifecycleTest, HandlesReadNullOnceTheirObjectIsDestroyed) {
    GameObject& object = Manager().CreateGameObject("a");
    SpecialRecorder& special = object.AddComponent<SpecialRecorder>();
    Handle<GameObject> objectHandle(object);
    Handle<Transform> transformHandle(object.GetTransform());
    Handle<SpecialRecorder> specialHandle(special);
    // Handles convert implicitly to handles of a base type and still refer to the same component.
    // Going back down needs HandleCast(), which gives null when the component isn't of the
    // requested type.
    Handle<Recorder> baseHandle = specialHandle;
    Handle<Component> componentHandle = specialHandle;
    Handle<GameObject> empty;

    EXPECT_EQ(HandleCast<SpecialRecorder>(componentHandle).Get(), &special);
    EXPECT_EQ(HandleCast<Plain>(componentHandle), nullptr);
    EXPECT_TRUE(baseHandle == specialHandle);
    EXPECT_EQ(&transformHandle->GetGameObject(), &object);

    Manager().DestroyImmediate(object);

    for (bool alive : {static_cast<bool>(objectHandle), static_cast<bool>(transformHandle),
                       static_cast<bool>(specialHandle), static_cast<bool>(baseHandle),
                       static_cast<bool>(componentHandle)}) {
        EXPECT_FALSE(alive);
    }
    EXPECT_TRUE(objectHandle == nullptr);
    // A handle that never pointed at anything and one whose object is gone both compare equal to
    // null. Only IsDestroyed() tells them apart, and using either through the arrow throws
    // std::logic_error.
    EXPECT_TRUE(objectHandle.IsNullOrDestroyed());
    EXPECT_TRUE(objectHandle.IsDestroyed());
    EXPECT_FALSE(empty.IsDestroyed());
    EXPECT_TRUE(empty.IsNullOrDestroyed());
    EXPECT_THROW((void)objectHandle->Name(), std::logic_error);
    EXPECT_THROW((void)empty->Name(), std::logic_error);
}

TEST_F(LifecycleTest, AThrowingHookIsLoggedAndThePassGoesOn) {
    Spawn("bad");
    Spawn("good");
    Frame();
    TakeJournal();
    // "bad" was spawned first, so its exception comes before "good" has had its Update in the same
    // pass.
    Recorder::React = [](Recorder& self, std::string_view hook) {
        if (self.Label() == "bad" && hook == "Update") throw std::runtime_error("boom");
    };
    // The capture must be in place before the frame that throws. The logged error names the hook,
    // the component type and the object, along with the exception's text.
    device::ScopedConsoleCapture console;
    Frame();
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"Update of Recorder on \"bad\"", "boom"}));
    EXPECT_THAT(TakeJournal(), ::testing::Contains("good:Update"));
}

TEST_F(LifecycleTest, TypesWithoutPerFrameHooksLeaveTheFrameLists) {
    Manager().CreateGameObject("plain").AddComponent<Plain>();
    Spawn("recorder");
    Frame();
    // Hooks are a property of the component type, so they can be asked for without an instance.
    EXPECT_FALSE(ComponentTypeOf<Plain>().HasHook(Hook::Update));
    EXPECT_FALSE(ComponentTypeOf<Plain>().HasHook(Hook::LateUpdate));
    EXPECT_FALSE(ComponentTypeOf<Plain>().HasHook(Hook::FixedUpdate));
    EXPECT_TRUE(ComponentTypeOf<Recorder>().HasHook(Hook::Update));
}

TEST_F(LifecycleTest, ContactsReachEnabledComponentsInThePhysicsPhase) {
    Recorder& receiver = Spawn("receiver");
    GameObject& disabledHolder = Manager().CreateGameObject("quiet");
    disabledHolder.AddComponent<Recorder>().SetEnabled(false);
    GameObject& other = Manager().CreateGameObject("bullet");
    other.SetTag("Bullet");
    Frame();
    TakeJournal();

    // Queueing only stores the contact. Delivery comes in the next frame, after FixedUpdate and
    // before Update, and the disabled recorder on "quiet" gets nothing.
    Manager().QueueTriggerEnter(receiver.GetGameObject(), other);
    Manager().QueueTriggerEnter(disabledHolder, other);
    Collision collision;
    collision.gameObject = Handle<GameObject>(other);
    collision.tag = other.Tag();
    Manager().QueueCollisionEnter(receiver.GetGameObject(), collision);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    Frame();
    // The trigger entry ends in the other object's name, "bullet", while the collision entry ends
    // in the tag copied into the Collision, "Bullet".
    EXPECT_THAT(TakeJournal(),
                ElementsAre("receiver:FixedUpdate", "receiver:OnTriggerEnter:bullet",
                            "receiver:OnCollisionEnter:Bullet", "receiver:Update", "receiver:LateUpdate"));
}

TEST_F(LifecycleTest, ContactsOfDestroyedObjectsAreDropped) {
    Recorder& receiver = Spawn("receiver");
    GameObject& other = Manager().CreateGameObject("other");
    Frame();
    Manager().QueueTriggerEnter(receiver.GetGameObject(), other);
    // The contact is already queued when one of its two objects goes. It must be dropped at
    // delivery, although the receiver itself is alive and enabled.
    Manager().DestroyImmediate(other);
    TakeJournal();
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("receiver:FixedUpdate", "receiver:Update", "receiver:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingTheManagerEndsEveryObject) {
    Spawn("scene");
    Manager().DontDestroyOnLoad(Spawn("kept").GetGameObject());
    TakeJournal();
    // Destroying the manager ends objects in loaded scenes first and persisting ones last, with
    // both hooks run for each. Manager() can't be used after this point.
    manager.reset();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("scene:OnDisable", "scene:OnDestroy", "kept:OnDisable", "kept:OnDestroy"));
}

}  // namespace
}  // namespace engine::scene::testing
