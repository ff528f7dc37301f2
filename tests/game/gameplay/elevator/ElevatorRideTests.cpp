/*
 * Plays the elevator ride from the goal being reached to the level being reloaded. The fixture
 * extends the player world, collects errors that escape from tasks and can place the player in
 * front of the opened car. The tests steer the player into the trigger, or queue its enter event
 * directly, and then watch the player, the door and the count of scene switches. The main test
 * records the whole ride first and examines its phases afterwards; the others cover repeated
 * entry, a dead player and a level that ends during the ride.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SlidingDoor.h"
#include "engine/physics/CharacterController.h"
#include "engine/task/UnobservedError.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "tests/game/gameplay/player/PlayerWorld.h"

namespace qf::gameplaytesting {
namespace {

// Errors thrown inside a task that nobody awaits would not reach the test by themselves, so the
// handler gathers their texts for the tests to check.
class ElevatorTest : public PlayerWorld {
  protected:
    ElevatorTest() {
        engine::task::SetUnobservedErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& exception) {
                errors.emplace_back(exception.what());
            } catch (...) {
                // An exception of a foreign type has no text, but it must still make the list
                // non-empty.
                errors.emplace_back("?");
            }
        });
    }
    // The handler captures this fixture, so it is removed before the error list it writes to is
    // destroyed.
    ~ElevatorTest() override { engine::task::SetUnobservedErrorHandler(nullptr); }

    engine::scene::GameObject& Trigger() const { return *elevator->EnterTrigger(); }
    // Reads the animator's parameter, which says what the door has been told to do, not how far it
    // has moved. It can be true while the leaves are still sliding.
    bool DoorOpen() const {
        return elevator->GetGameObject().GetComponentInChildren<engine::anim::Animator>(true)->GetBool(
            "Open");
    }
    glm::vec3 Inside() const { return elevator->PlayerInsidePosition()->Position(); }

    // The level with its goal reached and the player standing `offset` from the point inside the
    // car, clear of the trigger; steering ahead walks it into the trigger.
    void OpenLevelWithPlayerAt(glm::vec3 offset) {
        // The player is placed before the level starts, and the goal is set afterwards because
        // setting it is what opens the door and shows the trigger.
        playerObject->GetTransform().SetPosition(Inside() + offset);
        StartLevel();
        level->goal->Set(true);
        Frames(2);
    }

    std::vector<std::string> errors;
};

TEST_F(ElevatorTest, TheDoorOpensAndTheTriggerShowsOnlyOnceTheGoalIsReached) {
    StartLevel();
    Seconds(1);
    EXPECT_FALSE(Trigger().ActiveSelf());
    EXPECT_FALSE(DoorOpen());
    level->goal->Set(true);
    // No frame runs after the goal is set, so both reactions must happen within that call. The
    // sliding itself takes time, which is why Openness is checked a second later.
    EXPECT_TRUE(Trigger().ActiveSelf());
    EXPECT_TRUE(DoorOpen());
    Seconds(1);
    EXPECT_FLOAT_EQ(
        elevator->GetGameObject().GetComponentInChildren<engine::anim::SlidingDoor>(true)->Openness(), 1.0f);
}

TEST_F(ElevatorTest, WalkingIntoTheTriggerRidesAcrossThenInThenTurnsRisesAndReloadsTheLevelOnce) {
    // The offset of 2 to the side gives the ride a sideways leg to walk; with an x of 0 the player
    // would already be lined up.
    OpenLevelWithPlayerAt({-2, 0, -4});
    stick->Steer({0, 1});
    ASSERT_TRUE(RunUntil([&] { return !presenter->IsControllable(); }, 3)) << "the trigger starts the ride";
    EXPECT_FALSE(stick->Enabled()) << "the stick is taken away";
    EXPECT_FALSE(audio->stepsPlaying);

    // One record per frame. Searching the records afterwards lets phases that overlap or touch be
    // timed against each other.
    struct Sample {
        glm::vec3 position;
        glm::vec3 forward;
        bool doorOpen;
        bool controller;
        bool sight;
        int switches;
    };
    std::vector<Sample> samples;
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        samples.push_back({player->Position(), player->GetTransform().Forward(), DoorOpen(),
                           player->CharacterView().CharacterController()->Enabled(),
                           player->LineOfSightView()->GetGameObject().ActiveSelf(),
                           scenes->gameplaySwitches});
    }
    // Gives the index of the first frame that meets the condition, or -1 when none does.
    auto first = [&](auto condition) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (condition(samples[i])) return static_cast<int>(i);
        }
        return -1;
    };
    const glm::vec3 inside = Inside();
    const float startZ = samples.front().position.z;
    const int linedUp = first([&](const Sample& s) { return std::abs(s.position.x - inside.x) < 1e-4f; });
    const int arrived = first([&](const Sample& s) {
        // Height is left out, because the floor of the car lifts the character while it walks in.
        return glm::length(glm::vec2(s.position.x - inside.x, s.position.z - inside.z)) < 1e-4f;
    });
    // The ride ends its turn facing -z. A forward z below -0.9999 is within about 0.8 degrees of
    // that.
    const int turned = first([](const Sample& s) { return s.forward.z < -0.9999f; });
    const int closed = first([](const Sample& s) { return !s.doorOpen; });
    // The car's floor plate lifts the character a little as it walks in; the rise starts from there.
    const float floorHeight = arrived >= 0 ? samples[static_cast<std::size_t>(arrived)].position.y : 0.0f;
    // The margin of 0.01 keeps small changes of height from being taken for the start of the rise.
    const int rising = first([&](const Sample& s) { return s.position.y > floorHeight + 0.01f; });
    const int top = first([](const Sample& s) { return s.position.y >= 4 - 1e-4f; });
    const int switched = first([](const Sample& s) { return s.switches > 0; });
    // The first phase must exist, and the later ones must follow in order. A phase that was not
    // found is -1 and breaks this chain, so the indices it covers can be used below.
    ASSERT_GE(linedUp, 0);
    ASSERT_GT(arrived, linedUp);
    ASSERT_GT(turned, arrived);
    ASSERT_GE(rising, turned);
    ASSERT_GT(top, rising);
    ASSERT_GE(switched, top);
    // Until the player is lined up in x its z must hardly change; a diagonal walk would fail here.
    for (int i = 0; i < linedUp; ++i)
        EXPECT_NEAR(samples[i].position.z, startZ, 0.02f) << "sideways first, frame " << i;
    for (int i = linedUp; i <= arrived; ++i)
        EXPECT_NEAR(samples[i].position.x, inside.x, 1e-3f) << "then straight in";
    // Differences of indices are frame counts, and kFrame turns them into seconds. The tolerance
    // covers the rounding to whole frames at both ends.
    EXPECT_NEAR((turned - arrived) * kFrame, 0.5f, 2 * kFrame) << "a half turn in 0.5 s";
    EXPECT_NEAR(closed, turned, 1);
    EXPECT_FALSE(samples[closed].controller);
    EXPECT_FALSE(samples[closed].sight) << "the view cone goes out";
    EXPECT_NEAR((rising - turned) * kFrame, 1.0f, 2 * kFrame) << "the door closes, then a second passes";
    EXPECT_NEAR((top - rising) * kFrame, 2.0f, 3 * kFrame) << "up to height 4 in 2 s";
    EXPECT_NEAR(samples[top].position.x, inside.x, 1e-4f);
    EXPECT_NEAR(samples[top].position.z, inside.z, 1e-4f);
    EXPECT_LE(switched - top, 1);
    // The counter only has to be read in the last sample, which also covers a second reload in the
    // frames after the first.
    EXPECT_EQ(samples.back().switches, 1) << "exactly one reload";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ElevatorTest, TheRideStartsOnlyOnceWhateverEntersTheTriggerAgain) {
    OpenLevelWithPlayerAt({0, 0, -4});
    stick->Steer({0, 1});
    ASSERT_TRUE(RunUntil([&] { return !presenter->IsControllable(); }, 3));
    Frames(5);
    // The enter event is queued by hand while the ride is under way, and again a few frames later.
    // Six seconds leave time for the turn, the pause and the rise, 3.5 s together, so a second
    // ride would have a chance to show.
    manager->QueueTriggerEnter(*playerObject, Trigger());
    Frames(5);
    manager->QueueTriggerEnter(*playerObject, Trigger());
    Seconds(6);
    EXPECT_EQ(scenes->gameplaySwitches, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ElevatorTest, ADeadPlayerIsNotRidden) {
    OpenLevelWithPlayerAt({0, 0, -4});
    model->Life()->Set(0);
    ASSERT_FALSE(player->IsAlive());
    // The player still stands clear of the trigger, so the event is queued directly. Control and
    // the stick must stay as they are, since a ride takes both away at its start.
    manager->QueueTriggerEnter(*playerObject, Trigger());
    Seconds(5);
    EXPECT_TRUE(presenter->IsControllable());
    EXPECT_TRUE(stick->Enabled());
    EXPECT_EQ(scenes->gameplaySwitches, 0);
}

TEST_F(ElevatorTest, TheRideEndsWithTheSceneAndTouchesNothingAfterwards) {
    OpenLevelWithPlayerAt({-1, 0, -4});
    stick->Steer({0, 1});
    ASSERT_TRUE(RunUntil([&] { return !presenter->IsControllable(); }, 3));
    // The ride needs more than 3.5 s, so ending the level after 0.3 s interrupts it early.
    Seconds(0.3f);
    EndLevel();
    Frames(1);
    const glm::vec3 left = player->Position();
    const glm::quat facing = player->GetTransform().Rotation();
    player->SetInputDirection(glm::vec2(0.0f));  // the view itself would walk on without its presenter
    Seconds(5);
    EXPECT_EQ(scenes->gameplaySwitches, 0);
    EXPECT_NEAR(glm::distance(player->Position(), left), 0.0f, 0.05f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(player->GetTransform().Rotation(), facing)), 1.0f, 1e-5f);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace qf::gameplaytesting
