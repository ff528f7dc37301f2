/*
 * Ticks two behaviour tree leaves by hand, one that waits for a tween and one that waits for a
 * task, and compares the status each tick returns. Tweens advance only when a test updates the
 * tween manager, and tasks end only when a test settles their completion source, so what happens
 * between two ticks is under the test's control. The last test builds both leaves into a sequence
 * and checks that one is finished before the next is started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourTree.h"
#include "engine/behaviour/BehaviourTreeBuilder.h"
#include "engine/behaviour/Composite.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/UnobservedError.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/behaviour/AwaitTaskNode.h"
#include "game/gameplay/behaviour/BehaviourTreeBuildExtensions.h"
#include "game/gameplay/behaviour/WaitForTweenNode.h"

namespace qf {
namespace {

using engine::behaviour::NodeStatus;

class WaitForTweenNodeTest : public ::testing::Test {
  protected:
    // The factory runs when the node starts a tween, not here, so `created` counts starts. It
    // captures the fixture, which must therefore outlive the node.
    WaitForTweenNode NodeMaking(float duration) {
        return WaitForTweenNode([this, duration] {
            ++created;
            return engine::tween::Value(0.0f, 1.0f, duration, [this](const float& v) { value = v; });
        });
    }
    void Advance(float seconds) { tweens.Update(seconds, seconds); }

    engine::tween::TweenManager tweens;
    // Declared after `tweens` because it is built from it; it also ends first, before the manager
    // is destroyed.
    engine::tween::TweenManager::CurrentScope scope{tweens};
    int created = 0;
    float value = 0;
};

TEST_F(WaitForTweenNodeTest, RunsWhileItsTweenPlaysAndSucceedsOnceItHasCompleted) {
    WaitForTweenNode node = NodeMaking(0.5f);
    EXPECT_EQ(node.Name(), "Wait for tween");
    EXPECT_EQ(node.Tick(), NodeStatus::Running);
    Advance(0.3f);
    EXPECT_EQ(node.Tick(), NodeStatus::Running);
    // 0.3 + 0.3 = 0.6 s passes the 0.5 s duration, and the value must stop at 1 instead of
    // overshooting.
    Advance(0.3f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(node.Tick(), NodeStatus::Success);
    EXPECT_EQ(created, 1);

    // The next run makes a tween of its own.
    EXPECT_EQ(node.Tick(), NodeStatus::Running);
    // The tick that returned Success let go of the finished tween, so the tick after it calls the
    // factory again.
    EXPECT_EQ(created, 2);
}

TEST_F(WaitForTweenNodeTest, ATweenKilledBeforeItsEndMakesTheNextUpdateSucceed) {
    engine::tween::TweenPtr made;
    WaitForTweenNode node([&] {
        // A second pointer to the node's tween, so that the test can kill it from outside.
        made = engine::tween::Value(0.0f, 1.0f, 5.0f, [](const float&) {});
        return made;
    });
    ASSERT_EQ(node.Tick(), NodeStatus::Running);
    Advance(0.1f);
    // Only 0.1 s of 5 s has played: the node must take a killed tween as ended, or it would stay
    // Running for good.
    made->Kill();
    EXPECT_EQ(node.Tick(), NodeStatus::Success);
}

TEST(BehaviourNodesWithoutFunctionTest, SucceedOnTheirFirstUpdate) {
    WaitForTweenNode tween(nullptr);
    AwaitTaskNode task(nullptr);
    EXPECT_EQ(tween.Tick(), NodeStatus::Success);
    EXPECT_EQ(task.Tick(), NodeStatus::Success);
    // Also when the function hands back nothing.
    WaitForTweenNode noTween([] { return engine::tween::TweenPtr(); });
    AwaitTaskNode noTask([] { return engine::task::Task<>(); });
    EXPECT_EQ(noTween.Tick(), NodeStatus::Success);
    EXPECT_EQ(noTask.Tick(), NodeStatus::Success);
}

// The source is taken by value so that the coroutine frame holds its own copy across the
// suspension.
engine::task::Task<> AwaitSource(engine::task::TaskCompletionSource<> source) { co_await source.Task(); }

// Fails only after the source is settled, so the node first sees a pending task and then a faulted
// one.
engine::task::Task<> ThrowAfter(engine::task::TaskCompletionSource<> source) {
    co_await source.Task();
    throw std::runtime_error("the work failed");
}

class AwaitTaskNodeTest : public ::testing::Test {
  protected:
    AwaitTaskNodeTest() {
        engine::task::SetUnobservedErrorHandler([this](std::exception_ptr error) {
            try {
                // Rethrowing is the way to reach the message inside an exception_ptr.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                unobserved.push_back(e.what());
            }
        });
    }
    // The handler captures this fixture, so it must be removed before the fixture goes.
    ~AwaitTaskNodeTest() override { engine::task::SetUnobservedErrorHandler(nullptr); }

    std::vector<std::string> unobserved;
};

TEST_F(AwaitTaskNodeTest, RunsWhileTheTaskIsPendingAndSucceedsWhenItEnds) {
    engine::task::TaskCompletionSource<> source;
    int started = 0;
    AwaitTaskNode node([&] {
        ++started;
        return AwaitSource(source);
    });
    EXPECT_EQ(node.Name(), "Await Task");
    EXPECT_EQ(node.Tick(), NodeStatus::Running);
    EXPECT_EQ(node.Tick(), NodeStatus::Running);
    source.SetResult();
    EXPECT_EQ(node.Tick(), NodeStatus::Success);
    EXPECT_EQ(started, 1);
}

TEST_F(AwaitTaskNodeTest, AFailedOrCancelledTaskAlsoSucceedsAndTheErrorStaysInTheTask) {
    engine::task::TaskCompletionSource<> failing;
    engine::task::TaskCompletionSource<> cancelled;
    {
        AwaitTaskNode throws([&] { return ThrowAfter(failing); });
        AwaitTaskNode cancels([&] { return AwaitSource(cancelled); });
        ASSERT_EQ(throws.Tick(), NodeStatus::Running);
        ASSERT_EQ(cancels.Tick(), NodeStatus::Running);
        // Settling the source lets ThrowAfter go on to its throw; no fault exists before this.
        failing.SetResult();
        cancelled.SetCanceled();
        EXPECT_EQ(throws.Tick(), NodeStatus::Success);
        EXPECT_EQ(cancels.Tick(), NodeStatus::Success);
        // Still empty while the nodes are in scope; the check after the block sees the report.
        EXPECT_THAT(unobserved, ::testing::IsEmpty());
    }
    // Nobody looked at the fault: it is reported as unobserved when the node lets go of the task.
    EXPECT_THAT(unobserved, ::testing::ElementsAre("the work failed"));
}

TEST(BehaviourTreeBuildExtensionsTest, AddTheNodesAsTheNextNodesOfTheTree) {
    engine::tween::TweenManager tweens;
    engine::tween::TweenManager::CurrentScope scope(tweens);
    engine::task::TaskCompletionSource<> source;
    std::vector<std::string> order;

    engine::behaviour::BehaviourTreeBuilder builder;
    builder.Sequence();
    BehaviourTreeBuildExtensions::WaitForTween(builder, [&] {
        order.push_back("tween");
        return engine::tween::Value(0.0f, 1.0f, 0.2f, [](const float&) {});
    });
    AwaitTask(builder, [&] {
        order.push_back("task");
        return AwaitSource(source);
    }).Do("after", [&] {
        order.push_back("after");
        return NodeStatus::Success;
    });
    engine::behaviour::BehaviourTree tree = builder.Build();

    // A reference cast throws if the root is not a composite, which fails the test at this point.
    auto& sequence = dynamic_cast<engine::behaviour::Composite&>(tree.Root());
    ASSERT_EQ(sequence.ChildCount(), 3u);
    EXPECT_EQ(sequence.GetChild(0).Name(), "Wait for tween");
    EXPECT_EQ(sequence.GetChild(1).Name(), "Await Task");

    EXPECT_EQ(tree.Tick(), NodeStatus::Running);
    // 0.25 s ends the 0.2 s tween. The next tick passes the first leaf and starts the task within
    // the same call, and is Running only because the source is pending.
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(tree.Tick(), NodeStatus::Running);
    source.SetResult();
    // One tick both finishes the task leaf and runs "after", so the whole sequence succeeds here.
    EXPECT_EQ(tree.Tick(), NodeStatus::Success);
    EXPECT_THAT(order, ::testing::ElementsAre("tween", "task", "after"));
}

}  // namespace
}  // namespace qf
