/*
 * Drives path requests through real frames of the engine loop on a virtual clock. A Seeker hands
 * its request to the current NavigationWorld, which holds it until the next frame's update and
 * then calls the seeker's callbacks ahead of the components' own updates. The tests follow
 * requests that are replaced, chained from within an answer, cancelled or orphaned, and check what
 * comes back when the world has no mesh. The last ones cover which world is current and what
 * happens when there is none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/Seeker.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/navigation/NavigationTestLevel.h"

namespace engine::navigation {
namespace {

using ::testing::ElementsAre;

// Notes in its Update what its seeker has been answered by then.
class AnswerProbe final : public scene::Component {
  public:
    // Both pointers must be set before the first frame, because Update uses them without a check.
    Seeker* seeker = nullptr;
    std::vector<std::string>* journal = nullptr;

  protected:
    void Update() override {
        journal->push_back("update sees request " + std::to_string(seeker->LastPath().requestId) +
                           (seeker->IsDone() ? " done" : " waiting"));
    }
};

class NavigationWorldTest : public ::testing::Test {
  protected:
    // Build returns its error text, which is blank on success. The check is an EXPECT because the
    // ASSERT macros return from the function, which a constructor does not allow.
    NavigationWorldTest() { EXPECT_EQ(world.Build(testing::TestLevel()), ""); }

    Seeker& MakeSeeker(const std::string& name = "agent") {
        return scenes.CreateGameObject(name).AddComponent<Seeker>();
    }
    void Frame(int count = 1) { loop.Run(count); }

    // The order of these members matters: the loop takes the clock, the scenes take the loop and
    // the world takes both. Destruction runs in reverse, so the world goes first, while the loop
    // and the scenes still exist.
    std::shared_ptr<loop::VirtualClock> clock = std::make_shared<loop::VirtualClock>(1.0 / 60);
    loop::FrameLoop loop{loop::FrameLoopOptions{clock, 1.0f / 60, 8}};
    loop::FrameLoop::CurrentGuard guard{loop};
    scene::SceneManager scenes{loop};
    NavigationWorld world{loop, scenes};
    std::vector<std::string> journal;
};

TEST_F(NavigationWorldTest, AnswersComeInTheNextUpdateBeforeAnyComponentUpdatesAndNeverInsideTheRequest) {
    Seeker& seeker = MakeSeeker();
    auto& probe = seeker.GetGameObject().AddComponent<AnswerProbe>();
    probe.seeker = &seeker;
    probe.journal = &journal;
    seeker.AddPathCallback([&](const NavPath& path) {
        journal.push_back("answer " + std::to_string(path.requestId) + " with " +
                          std::to_string(path.points.size()) + " points");
    });
    // Lets the probe have an update before the request, then drops its entry, so that the journal
    // below holds just what the request causes.
    Frame();
    journal.clear();

    const std::uint64_t id = seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    EXPECT_FALSE(seeker.IsDone());
    // StartPath queues the request and returns; a callback run inside it would already have
    // written to the journal.
    EXPECT_THAT(journal, ::testing::IsEmpty());
    Frame();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_THAT(journal[0], ::testing::StartsWith("answer " + std::to_string(id) + " with "));
    // Second in the journal and already done: the answer was delivered earlier in the same frame
    // than the probe's Update.
    EXPECT_EQ(journal[1], "update sees request " + std::to_string(id) + " done");
    EXPECT_GE(seeker.LastPath().points.size(), 4u);
}

TEST_F(NavigationWorldTest, ANewRequestReplacesAWaitingOneAndOnlyTheLatestIsAnswered) {
    Seeker& seeker = MakeSeeker();
    std::vector<NavPath> answers;
    seeker.AddPathCallback([&](const NavPath& path) { answers.push_back(path); });

    const std::uint64_t first = seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    const std::uint64_t second = seeker.StartPath({-5, 0, -8}, {-5, 0, 5});
    EXPECT_NE(first, second);
    // The second request takes the place of the first in the queue, so the count does not grow to
    // two.
    EXPECT_EQ(world.PendingRequestCount(), 1u);
    // Two frames, so that a late answer to the replaced request would also be counted.
    Frame(2);

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].requestId, second);
    // Two points mark the straight route of the second request; the first leads around the wall
    // and would have at least four.
    EXPECT_EQ(answers[0].points.size(), 2u);
    EXPECT_EQ(seeker.LastRequestId(), second);
}

TEST_F(NavigationWorldTest, ARequestStartedInsideAnAnswerIsAnsweredInTheNextFrameNotLost) {
    Seeker& seeker = MakeSeeker();
    std::vector<std::uint64_t> answered;
    std::uint64_t followUp = 0;
    seeker.AddPathCallback([&](const NavPath& path) {
        answered.push_back(path.requestId);
        // Restricts the follow-up to the first answer; otherwise each answer would start another
        // request and the test would not settle.
        if (answered.size() == 1) {
            followUp = seeker.StartPath({-5, 0, -8}, {-5, 0, 5});
            EXPECT_FALSE(seeker.IsDone());
        }
    });
    const std::uint64_t first = seeker.StartPath({-5, 0, 0}, {5, 0, 0});

    Frame();
    EXPECT_THAT(answered, ElementsAre(first));
    // The follow-up came in while answers were being delivered, so it waits for the next frame
    // instead of being answered in the same pass.
    EXPECT_FALSE(seeker.IsDone());
    Frame();
    EXPECT_THAT(answered, ElementsAre(first, followUp));
    EXPECT_TRUE(seeker.IsDone());
    Frame();
    EXPECT_EQ(answered.size(), 2u);
}

TEST_F(NavigationWorldTest, CallbacksMayRemoveThemselvesAndOthersAndAddNewOnesWhileAnAnswerIsDelivered) {
    Seeker& seeker = MakeSeeker();
    std::vector<std::string> calls;
    Seeker::CallbackId second = 0;
    Seeker::CallbackId first = 0;
    // Captures the ids by reference, since first gets its value after this call returns and second
    // later still. Both are set by the time the callback runs in Frame.
    first = seeker.AddPathCallback([&](const NavPath&) {
        calls.push_back("first");
        seeker.RemovePathCallback(first);
        seeker.RemovePathCallback(second);
        seeker.AddPathCallback([&](const NavPath&) { calls.push_back("added"); });
    });
    second = seeker.AddPathCallback([&](const NavPath&) { calls.push_back("second"); });
    seeker.AddPathCallback([&](const NavPath&) { calls.push_back("third"); });

    seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    Frame();
    // The second callback is removed before its turn and is skipped, the third still runs although
    // entries before it are gone, and the added one waits for the next answer.
    EXPECT_THAT(calls, ElementsAre("first", "third"));
    calls.clear();
    seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    Frame();
    EXPECT_THAT(calls, ElementsAre("third", "added"));
}

TEST_F(NavigationWorldTest, CancelledAndDestroyedSeekersAreNotAnswered) {
    Seeker& cancelled = MakeSeeker("cancelled");
    Seeker& destroyed = MakeSeeker("destroyed");
    int answers = 0;
    cancelled.AddPathCallback([&](const NavPath&) { ++answers; });
    destroyed.AddPathCallback([&](const NavPath&) { ++answers; });
    cancelled.StartPath({-5, 0, 0}, {5, 0, 0});
    destroyed.StartPath({-5, 0, 0}, {5, 0, 0});
    cancelled.CancelCurrentPathRequest();
    EXPECT_TRUE(cancelled.IsDone());
    // Destroys the object while its request is still waiting; the world has to drop that request
    // rather than call into a seeker that is gone.
    scenes.DestroyImmediate(destroyed.GetGameObject());

    Frame();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(world.PendingRequestCount(), 0u);
    cancelled.StartPath({-5, 0, 0}, {5, 0, 0});
    Frame();
    // Cancelling ends just the one request. The seeker stays usable, and its callback accounts for
    // the single answer.
    EXPECT_EQ(answers, 1);
}

// A request without a mesh is still answered in the next frame, with an error, so a waiting seeker
// does not hang.
TEST_F(NavigationWorldTest, WithoutAMeshEveryAnswerSaysSo) {
    world.SetNavMesh(nullptr);
    Seeker& seeker = MakeSeeker();
    seeker.StartPath({-5, 0, 0}, {5, 0, 0});
    Frame();
    EXPECT_EQ(seeker.LastPath().error, NavMeshQuery::kNoNavMesh);
    EXPECT_TRUE(seeker.LastPath().points.empty());
}

TEST_F(NavigationWorldTest, AFailedBuildIsLoggedAndLeavesTheWorldWithoutAMesh) {
    device::ScopedConsoleCapture console;
    // The fixture has already installed a good mesh, so this also shows that a failed build
    // removes the previous one.
    EXPECT_THAT(world.Build(NavMeshGeometry{}), ::testing::HasSubstr("No walkable surface"));
    EXPECT_FALSE(world.GetNavMesh());
    EXPECT_TRUE(
        console.Contains(device::ConsoleKind::Error, {"Navigation mesh not built", "No walkable surface"}));
    NavPath path;
    // Called on the world directly, FindPath answers at once and needs no frame.
    EXPECT_FALSE(world.FindPath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.error, NavMeshQuery::kNoNavMesh);
}

TEST_F(NavigationWorldTest, TheLatestLiveWorldIsCurrentAndAsking) {
    EXPECT_EQ(&NavigationWorld::Current(), &world);
    {
        // Worlds nest: a new one becomes current while it lives, and its destruction makes the
        // earlier one current again.
        NavigationWorld inner(loop, scenes);
        EXPECT_EQ(&NavigationWorld::Current(), &inner);
    }
    EXPECT_EQ(&NavigationWorld::Current(), &world);
}

TEST(NavigationWithoutWorldTest, StartingAPathIsAProgrammingError) {
    auto clock = std::make_shared<loop::VirtualClock>(1.0 / 60);
    loop::FrameLoop loop{loop::FrameLoopOptions{clock, 1.0f / 60, 8}};
    loop::FrameLoop::CurrentGuard guard{loop};
    scene::SceneManager scenes{loop};
    Seeker& seeker = scenes.CreateGameObject("agent").AddComponent<Seeker>();
    EXPECT_FALSE(NavigationWorld::HasCurrent());
    EXPECT_THROW(seeker.StartPath({0, 0, 0}, {1, 0, 1}), std::logic_error);
    // The throw must leave no request behind, or the seeker would wait for an answer that nobody
    // gives.
    EXPECT_TRUE(seeker.IsDone());
}

}  // namespace
}  // namespace engine::navigation
