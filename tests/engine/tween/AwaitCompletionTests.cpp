/*
 * Checks how a wait made with AwaitCompletion ends: with success when the tween completes or is
 * killed, with cancellation when its token is cancelled or the tween's manager is destroyed. The
 * tests hold the task directly or start a small coroutine, move time by hand with Step, then read
 * the task's state. The fixture keeps its own scheduler current and shares one float, which the
 * tween writes and the waiter copies when it resumes. The destroyed-manager test has to run a
 * scheduler phase before its result shows; the others expect theirs straight after Step, Kill or
 * Cancel.
 */
#include "engine/tween/AwaitCompletion.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Scheduler.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::tween {
namespace {

class AwaitCompletionTest : public testing::TweenTest {
  protected:
    // The guard was built from the scheduler, so it goes first. Both are gone before the base
    // fixture destroys its manager.
    ~AwaitCompletionTest() override {
        _guard.reset();
        scheduler.reset();
    }

    TweenerPtr<float> Linear(float end, float duration) {
        auto tween = To([this] { return value; }, [this](float v) { value = v; }, end, duration);
        tween->SetEase(Ease::Linear);
        return tween;
    }

    // What the awaiting code saw when it resumed.
    task::Task<> Waiter(TweenPtr tween, task::CancellationToken token = {}) {
        auto done = AwaitCompletion(tween, token);
        co_await done;
        // A cancelled wait does not get this far, so an empty resumedWith tells the tests that the
        // code after the wait did not run.
        resumedWith = value;
    }

    float value = 0;
    std::optional<float> resumedWith;
    std::unique_ptr<task::Scheduler> scheduler = std::make_unique<task::Scheduler>();

  private:
    // Declared after the scheduler because members are initialised in order of declaration and
    // this initialiser dereferences it.
    std::unique_ptr<task::Scheduler::CurrentGuard> _guard =
        std::make_unique<task::Scheduler::CurrentGuard>(*scheduler);
};

TEST_F(AwaitCompletionTest, EndsWhenTheTweenCompletes) {
    auto tween = Linear(10, 1);
    auto waiting = Waiter(tween);
    Step(0.5f);
    EXPECT_FALSE(waiting.IsCompleted());
    Step(0.5f);
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_EQ(resumedWith, 10.0f) << "the waiter sees the end value";
}

TEST_F(AwaitCompletionTest, EndsWhenTheTweenIsKilledEitherWay) {
    for (bool complete : {false, true}) {
        value = 0;
        resumedWith.reset();
        auto tween = Linear(10, 1);
        auto waiting = Waiter(tween);
        Step(0.25f);
        tween->Kill(complete);
        ASSERT_TRUE(waiting.IsCompletedSuccessfully()) << complete;
        // A quarter of the way from 0 to 10 is 2.5. Seeing 10 after Kill(true) shows that the end
        // value is written before the waiter resumes.
        EXPECT_EQ(resumedWith, complete ? 10.0f : 2.5f);
    }
}

TEST_F(AwaitCompletionTest, ANestedTweenEndsWithItsSequence) {
    auto child = Linear(10, 1);
    auto sequence = Sequence();
    sequence->Append(child).AppendInterval(5);
    auto waiting = Waiter(child);
    Step(1);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully()) << "the child completes before its sequence";

    auto other = Linear(3, 1);
    auto killedSequence = Sequence();
    killedSequence->Append(other);
    auto second = Waiter(other);
    // No step has run since the tween was built, so this also covers a wait on a child that never
    // started.
    killedSequence->Kill();
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(AwaitCompletionTest, TweensThatAlreadyEndedGiveACompletedTask) {
    auto killed = Linear(10, 1);
    killed->Kill();
    auto kept = Linear(10, 1);
    // With auto-kill off, Complete leaves the tween finished but not killed, which is a different
    // ended state from the one above.
    kept->SetAutoKill(false).Complete();
    std::vector<TweenPtr> ended = {nullptr, killed, kept};
    for (const TweenPtr& tween : ended) {
        auto done = AwaitCompletion(tween);
        EXPECT_TRUE(done.IsCompletedSuccessfully());
    }
}

TEST_F(AwaitCompletionTest, EveryWaiterResumesAndAReplayNeedsANewWait) {
    auto tween = Linear(10, 1);
    tween->SetAutoKill(false);
    auto first = AwaitCompletion(tween);
    auto second = AwaitCompletion(tween);
    Step(1);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());

    tween->Restart();
    // The two earlier tasks stay completed after Restart; a wait made now belongs to the new play.
    auto replay = AwaitCompletion(tween);
    Step(0.5f);
    EXPECT_FALSE(replay.IsCompleted());
    Step(0.5f);
    EXPECT_TRUE(replay.IsCompletedSuccessfully());
}

TEST_F(AwaitCompletionTest, CancellingStopsTheWaitButNotTheTween) {
    task::CancellationTokenSource source;
    auto tween = Linear(10, 1);
    auto waiting = Waiter(tween, source.Token());
    Step(0.5f);
    source.Cancel();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_FALSE(resumedWith.has_value());
    Step(0.5f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween->IsActive());

    // The token is already cancelled, so the task comes back cancelled although its tween is new
    // and has time to run.
    auto already = AwaitCompletion(Linear(1, 1), source.Token());
    EXPECT_TRUE(already.IsCanceled());
}

TEST_F(AwaitCompletionTest, AWaitOnATweenWhoseManagerGoesAwayIsCancelledNotLeaked) {
    // The optional lets the task outlive the block that owns the second manager.
    std::optional<task::Task<>> waiting;
    {
        TweenManager other;
        TweenManager::CurrentScope otherScope(other);
        waiting.emplace(AwaitCompletion(Linear(10, 1)));
    }
    EXPECT_FALSE(waiting->IsCompleted());
    // Destroying the manager does not cancel the wait at once. The cancellation arrives with the
    // scheduler's next Update phase.
    scheduler->RunPhase(task::Timing::Update);
    EXPECT_TRUE(waiting->IsCanceled());
}

// Coroutines take what they use as parameters: a capturing lambda would die before its body.
task::Task<> ReplayThreeTimes(TweenPtr tween, int& ends) {
    for (int round = 0; round < 3; ++round) {
        auto done = AwaitCompletion(tween);
        co_await done;
        ++ends;
        // This runs inside the step that ended the tween. After the third round it leaves the
        // tween playing with nobody waiting.
        tween->Restart();
    }
}

task::Task<> CancelAfterTheEnd(TweenPtr tween, task::CancellationTokenSource& other) {
    auto done = AwaitCompletion(tween);
    co_await done;
    other.Cancel();
}

TEST_F(AwaitCompletionTest, AWaiterThatReplaysTheTweenWhileResumingWaitsForTheNextEnd) {
    auto tween = Linear(10, 1);
    tween->SetAutoKill(false);
    int ends = 0;
    auto replaying = ReplayThreeTimes(tween, ends);
    for (int step = 1; step <= 3; ++step) {
        Step(1);
        EXPECT_EQ(ends, step) << "one end per play, not all at once";
    }
    EXPECT_TRUE(replaying.IsCompletedSuccessfully());
}

TEST_F(AwaitCompletionTest, AWaiterCancelledByAnEarlierOneIsNotResumedByTheSameEnd) {
    task::CancellationTokenSource second;
    auto tween = Linear(10, 1);
    // This wait must be made before the next one: it has to resume first for its Cancel to reach
    // the other waiter in time.
    auto first = CancelAfterTheEnd(tween, second);
    auto cancelled = Waiter(tween, second.Token());
    Step(1);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(resumedWith.has_value());
}

struct RecordingEndListener final : TweenEndListener {
    void OnTweenEnded() override { told.push_back("ended"); }
    void OnTweenAbandoned() override { told.push_back("abandoned"); }
    std::vector<std::string> told;
};

TEST_F(AwaitCompletionTest, AListenerHearsOneOutcomeOrNothingOnceRemoved) {
    RecordingEndListener removed;
    auto tween = Linear(10, 1);
    tween->AddEndListener(removed);
    tween->RemoveEndListener(removed);
    Step(1);
    EXPECT_TRUE(removed.told.empty());

    RecordingEndListener late;
    tween->AddEndListener(late);
    EXPECT_EQ(late.told, std::vector<std::string>{"ended"}) << "an ended tween tells at once";

    RecordingEndListener orphaned;
    {
        TweenManager other;
        TweenManager::CurrentScope otherScope(other);
        // The handle is dropped here, and the listener hears of the manager's end directly,
        // without a scheduler phase.
        Linear(1, 1)->AddEndListener(orphaned);
    }
    EXPECT_EQ(orphaned.told, std::vector<std::string>{"abandoned"});
}

}  // namespace
}  // namespace engine::tween
