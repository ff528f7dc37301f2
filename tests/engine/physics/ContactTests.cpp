/*
 * Checks when trigger and collision enter messages arrive and which objects receive them. Tests
 * place boxes or characters with the fixture's helpers, attach a ContactLog where messages should
 * be observed and run frames. They then compare the shared journal, or the collisions the
 * component kept, with what is expected. Reading the journal also empties it, so a check sees only
 * what arrived after the previous one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class ContactTest : public PhysicsFixture {
  protected:
    BoxCollider& Zone() {
        BoxCollider& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone.SetIsTrigger(true);
        zone.GetGameObject().AddComponent<ContactLog>();
        return zone;
    }

    // Keeps the entries that hold a colon, the form ContactLog writes. Phase marks such as "Step"
    // are lost, because TakeJournal has already emptied the journal. An empty result means no
    // contact message since the last call.
    std::vector<std::string> Contacts() {
        std::vector<std::string> contacts;
        for (std::string& entry : TakeJournal()) {
            if (entry.find(':') != std::string::npos) contacts.push_back(std::move(entry));
        }
        return contacts;
    }
};

TEST_F(ContactTest, TriggerEntersAreQueuedByTheStepAndDeliveredInPhysicsEventsToBoth) {
    Zone();
    BoxCollider& crate = Box("Crate", {5, 0, 0}, {1, 1, 1});
    crate.GetGameObject().AddComponent<ContactLog>();
    // Ordered one place after the physics step, so "Step" marks the moment when contacts have been
    // found but not yet delivered.
    auto stepped =
        loop.AddHandler(loop::Phase::FixedUpdate, kPhysicsStepOrder + 1, [] { Journal().push_back("Step"); });
    auto updated = loop.AddHandler(loop::Phase::Update, loop::HandlerOrder::Streams - 1000,
                                   [] { Journal().push_back("Update"); });
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("Step", "Update"));

    crate.GetTransform().SetPosition({0.5f, 0, 0});
    // The crate now spans x 0 to 1, inside the zone. Stepping by hand runs no loop phase, so the
    // messages must stay queued until the next frame.
    world->Step(kStep);
    EXPECT_THAT(TakeJournal(), IsEmpty()) << "never delivered mid-step";
    Frame();
    // Both the manual step and the frame's own step see the overlap, yet each side gets one
    // message. Delivery has to fall after the step and before the Update handler.
    EXPECT_THAT(TakeJournal(), ElementsAre("Step", "Zone:trigger:Crate", "Crate:trigger:Zone", "Update"));
}

// One kind of object to send through the zone. moveTo takes a target position for every kind,
// which hides that a character controller is moved by a displacement instead of being placed.
struct MoverCase {
    const char* name;
    std::function<scene::GameObject&(PhysicsFixture&, scene::SceneManager&)> make;
    std::function<void(scene::GameObject&, const glm::vec3&)> moveTo;
};

class TriggerMoverTest : public ContactTest, public ::testing::WithParamInterface<MoverCase> {
  protected:
    scene::GameObject& Make() { return GetParam().make(*this, *scenes); }
};

TEST_P(TriggerMoverTest, EntersOncePerOverlapAndAgainAfterLeaving) {
    Zone();
    scene::GameObject& mover = Make();
    mover.SetName("Mover");
    mover.AddComponent<ContactLog>();
    // Moved out before the first frame, so wherever make left the object cannot count as an entry.
    GetParam().moveTo(mover, {5, 0, 0});
    Frame(3);
    EXPECT_THAT(Contacts(), IsEmpty());

    // The second round shows that leaving arms the trigger again. Ten frames inside must give a
    // single message per side, since UnorderedElementsAre rejects duplicates, and leaving must log
    // nothing.
    for (int round = 0; round < 2; ++round) {
        GetParam().moveTo(mover, {0.5f, 0, 0});
        Frame(10);
        EXPECT_THAT(Contacts(), UnorderedElementsAre("Zone:trigger:Mover", "Mover:trigger:Zone")) << round;
        GetParam().moveTo(mover, {5, 0, 0});
        Frame(3);
        EXPECT_THAT(Contacts(), IsEmpty()) << round;
    }
}

void Teleport(scene::GameObject& object, const glm::vec3& to) { object.GetTransform().SetPosition(to); }

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerMoverTest,
    ::testing::Values(MoverCase{"Collider",
                                [](PhysicsFixture&, scene::SceneManager& s) -> scene::GameObject& {
                                    scene::GameObject& object = s.CreateGameObject("Mover");
                                    object.AddComponent<SphereCollider>();
                                    return object;
                                },
                                Teleport},
                      MoverCase{"KinematicBody",
                                [](PhysicsFixture&, scene::SceneManager& s) -> scene::GameObject& {
                                    scene::GameObject& object = s.CreateGameObject("Mover");
                                    object.AddComponent<BoxCollider>();
                                    object.AddComponent<Rigidbody>().SetKinematic(true);
                                    return object;
                                },
                                Teleport},
                      MoverCase{"DynamicBody",
                                [](PhysicsFixture&, scene::SceneManager& s) -> scene::GameObject& {
                                    scene::GameObject& object = s.CreateGameObject("Mover");
                                    object.AddComponent<CapsuleCollider>().SetHeight(1);
                                    object.AddComponent<Rigidbody>().SetUseGravity(false);
                                    return object;
                                },
                                Teleport},
                      MoverCase{"CharacterController",
                                [](PhysicsFixture&, scene::SceneManager& s) -> scene::GameObject& {
                                    scene::GameObject& object = s.CreateGameObject("Mover");
                                    object.AddComponent<CharacterController>().SetCenter({0, 0, 0});
                                    return object;
                                },
                                [](scene::GameObject& object, const glm::vec3& to) {
                                    // Turns the target into a displacement: from x = 0.5 to x = 5
                                    // it is (4.5, 0, 0).
                                    object.GetComponent<CharacterController>()->Move(
                                        to - object.GetTransform().Position());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// off is applied before the first frame and on after three quiet ones. Neither may move a box, so
// that the enter can come only from the switch itself.
struct ActivationCase {
    const char* name;
    std::function<void(BoxCollider& zone, BoxCollider& crate)> off;
    std::function<void(BoxCollider& zone, BoxCollider& crate)> on;
};

class TriggerActivationTest : public ContactTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(TriggerActivationTest, EntersWhenActivatedWhileAlreadyOverlapping) {
    BoxCollider& zone = Zone();
    BoxCollider& crate = Box("Crate", {0.5f, 0, 0}, {1, 1, 1});
    crate.GetGameObject().AddComponent<ContactLog>();
    GetParam().off(zone, crate);
    Frame(3);
    EXPECT_THAT(Contacts(), IsEmpty());
    GetParam().on(zone, crate);
    Frame(3);
    EXPECT_THAT(Contacts(), UnorderedElementsAre("Zone:trigger:Crate", "Crate:trigger:Zone"));
}

// In TurnedIntoATrigger the zone is solid during the off phase. Neither box has a Rigidbody, so
// that overlap is expected to log no collision either.
INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerActivationTest,
    ::testing::Values(
        ActivationCase{"TriggerEnabled", [](BoxCollider& z, BoxCollider&) { z.SetEnabled(false); },
                       [](BoxCollider& z, BoxCollider&) { z.SetEnabled(true); }},
        ActivationCase{"TriggerObjectActivated",
                       [](BoxCollider& z, BoxCollider&) { z.GetGameObject().SetActive(false); },
                       [](BoxCollider& z, BoxCollider&) { z.GetGameObject().SetActive(true); }},
        ActivationCase{"TurnedIntoATrigger", [](BoxCollider& z, BoxCollider&) { z.SetIsTrigger(false); },
                       [](BoxCollider& z, BoxCollider&) { z.SetIsTrigger(true); }},
        ActivationCase{"OtherEnabled", [](BoxCollider&, BoxCollider& c) { c.SetEnabled(false); },
                       [](BoxCollider&, BoxCollider& c) { c.SetEnabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Guard, volume and player each carry a log, so a message to the wrong one would show up as an
// extra entry. The frames before the move show that the volume ignores the character it hangs
// under.
TEST_F(ContactTest, AHitVolumeTriggersOnOtherCharactersButNotOnItsOwn) {
    CharacterController& guard = Character("Guard", {0, 0, 0});
    guard.GetGameObject().AddComponent<ContactLog>();
    scene::GameObject& volume = Object("HitVolume", {0, 0, 0}, &guard.GetTransform());
    volume.GetTransform().SetLocalPosition({0, 1, 0});
    // Wider than the guard's capsule, so the player touches it before the guard.
    auto& capsule = volume.AddComponent<CapsuleCollider>();
    capsule.SetIsTrigger(true);
    capsule.SetRadius(0.8f);
    volume.AddComponent<ContactLog>();
    CharacterController& player = Character("Player", {3, 0, 0});
    player.GetGameObject().AddComponent<ContactLog>();
    Frame(3);
    EXPECT_THAT(Contacts(), IsEmpty());
    // Heads for x = 0.5, within the volume's radius of 0.8 around x = 0. The guard's own capsule
    // may stop the player earlier, which is why the volume must be wider.
    player.Move({-2.5f, 0, 0});
    Frame();
    EXPECT_THAT(Contacts(), UnorderedElementsAre("HitVolume:trigger:Player", "Player:trigger:HitVolume"));
}

TEST_F(ContactTest, TriggersDoNotTriggerEachOther) {
    Zone();
    // Overlaps the zone from x 0 to 1. It has no ContactLog, so the check rests on the zone's log
    // staying silent.
    BoxCollider& other = Box("Other", {0.5f, 0, 0}, {1, 1, 1});
    other.SetIsTrigger(true);
    Frame(3);
    EXPECT_THAT(Contacts(), IsEmpty());
}

TEST_F(ContactTest, AFallingBoxEntersCollisionWithTheFloorOnce) {
    BoxCollider& floor = Floor();
    auto& floorLog = floor.GetGameObject().AddComponent<ContactLog>();
    BoxCollider& crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1}, "Crate");
    Body(crate.GetGameObject());
    auto& crateLog = crate.GetGameObject().AddComponent<ContactLog>();
    // Resting on the floor without a dynamic body: no collision to report.
    BoxCollider& pallet = Box("Pallet", {5, 0.25f, 0}, {1, 0.5f, 1}, "Pallet");
    pallet.GetGameObject().AddComponent<Rigidbody>().SetKinematic(true);
    auto& palletLog = pallet.GetGameObject().AddComponent<ContactLog>();

    // 100 frames are 2 s and the drop takes about 0.45 s. The crate then rests for many steps, in
    // which a repeated enter would raise the counts below.
    Frame(100);
    // ASSERT stops the test here on failure, because front() below is undefined on an empty
    // vector.
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    ASSERT_EQ(floorLog.collisions.size(), 1u);
    EXPECT_TRUE(palletLog.collisions.empty());

    const scene::Collision& onCrate = crateLog.collisions.front();
    EXPECT_TRUE(onCrate.CompareTag("Floor"));
    EXPECT_EQ(onCrate.gameObject.Get(), &floor.GetGameObject());
    EXPECT_NEAR(onCrate.point.y, 0, 0.05f);
    // The normal points towards the object that receives the message: up for the crate, down for
    // the floor.
    EXPECT_THAT(onCrate.normal, NearVec(glm::vec3(0, 1, 0), 0.05f));
    // Fell a metre: about 4.4 m/s, the floor's velocity relative to the crate points up.
    EXPECT_NEAR(onCrate.relativeVelocity.y, 4.4f, 0.3f);

    const scene::Collision& onFloor = floorLog.collisions.front();
    EXPECT_TRUE(onFloor.CompareTag("Crate"));
    EXPECT_EQ(onFloor.gameObject.Get(), &crate.GetGameObject());
    EXPECT_THAT(onFloor.normal, NearVec(glm::vec3(0, -1, 0), 0.05f));
    EXPECT_NEAR(onFloor.relativeVelocity.y, -4.4f, 0.3f);

    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, TwoBodiesEnterCollisionWithEachOther) {
    Floor();
    BoxCollider& lower = Box("Lower", {0, 0.5f, 0}, {1, 1, 1}, "Lower");
    Body(lower.GetGameObject());
    BoxCollider& upper = Box("Upper", {0, 3, 0}, {1, 1, 1}, "Upper");
    Body(upper.GetGameObject());
    // The floor has no log, so three entries are expected and not four. Collision entries end in
    // the other object's tag, which is why the boxes are tagged with their own names.
    lower.GetGameObject().AddComponent<ContactLog>();
    upper.GetGameObject().AddComponent<ContactLog>();
    Frame(100);
    EXPECT_THAT(Contacts(), UnorderedElementsAre("Lower:collision:Floor", "Lower:collision:Upper",
                                                 "Upper:collision:Lower"));
    EXPECT_NEAR(upper.GetTransform().Position().y, 1.5f, 0.03f);
}

}  // namespace
}  // namespace engine::physics::testing
