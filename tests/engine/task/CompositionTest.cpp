/*
 * Checks the pieces that build tasks out of other tasks and streams: completion sources, WhenAll,
 * FirstValue and AttachExternalCancellation. Most tests keep the producing side in hand, such as a
 * TaskCompletionSource or a Subject, start a waiter, then complete the producer and look at the
 * waiter. What matters is when the waiter ends: a result, or a cancelled token in FirstValue and
 * AttachExternalCancellation, gets through inside the call that caused it. A producer that is
 * dropped without a result ends its waiter as cancelled instead, and those tests run a scheduler
 * phase before they check for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/task/AttachExternalCancellation.h"
#include "engine/task/Awaiters.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/FirstValue.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/WhenAll.h"
#include "tests/engine/task/TaskTestSupport.h"

namespace engine::task {
namespace {

using testing::TaskFixture;

class CompletionSourceTest : public TaskFixture {};

TEST_F(CompletionSourceTest, CompletingRunsEveryAwaiterInsideTheCall) {
    TaskCompletionSource<int> source;
    std::vector<std::string> log;
    auto await = [&](std::string name) -> Task<> {
        Task<int> task = source.Task();
        int value = co_await task;
        log.push_back(name + "=" + std::to_string(value));
    };
    Task<> first = await("a");
    Task<> second = await("b");
    log.push_back("set");
    // Both waiters resume inside this call, in the order in which they began to wait, so their
    // entries land between "set" and "after". Code that sets a result must expect other code to
    // run before the call returns.
    source.SetResult(3);
    log.push_back("after");
    EXPECT_EQ(log, (std::vector<std::string>{"set", "a=3", "b=3", "after"}));
    EXPECT_TRUE(source.IsCompleted());
    EXPECT_EQ(source.Task().Result(), 3) << "a task taken after completion is complete at once";
}

// One way to complete a source and the status its task must then keep.
struct SetCase {
    const char* name;
    std::function<void(TaskCompletionSource<int>&)> complete;
    TaskStatus status;
};

void PrintTo(const SetCase& param, std::ostream* os) { *os << param.name; }

class CompletionSourceSetTest : public TaskFixture, public ::testing::WithParamInterface<SetCase> {};

TEST_P(CompletionSourceSetTest, FirstCompletionWinsAndLaterSetsAreErrors) {
    TaskCompletionSource<int> source;
    Task<int> task = source.Task();
    GetParam().complete(source);
    EXPECT_EQ(task.Status(), GetParam().status);
    // The Try forms report a late completion by returning false, while the plain forms throw.
    EXPECT_FALSE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_THROW(source.SetResult(1), std::logic_error);
    EXPECT_THROW(source.SetCanceled(), std::logic_error);
    // Checked again to show that none of the refused calls changed the outcome.
    EXPECT_EQ(task.Status(), GetParam().status);
    if (GetParam().status == TaskStatus::Faulted) {
        EXPECT_THROW(task.Result(), std::runtime_error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Completions, CompletionSourceSetTest,
    ::testing::Values(SetCase{"Result", [](auto& s) { s.SetResult(2); }, TaskStatus::Succeeded},
                      SetCase{
                          "Exception",
                          [](auto& s) { s.SetException(std::make_exception_ptr(std::runtime_error("x"))); },
                          TaskStatus::Faulted},
                      SetCase{"Canceled", [](auto& s) { s.SetCanceled(); }, TaskStatus::Canceled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletionSourceTest, AbandonedSourceEndsItsWaitersAsCancelledAtTheNextPhase) {
    int after = 0;
    auto await = [&](Task<> task) -> Task<> {
        co_await task;
        ++after;
    };
    // Declared outside the block so that the waiting task outlives the source it waits on.
    Task<> waiting;
    {
        TaskCompletionSource<> source;
        waiting = await(source.Task());
    }
    EXPECT_FALSE(waiting.IsCompleted()) << "not inside the destructor of whoever dropped the source";
    Phase(Timing::LateUpdate);
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(after, 0);
}

class WhenAllTest : public TaskFixture {};

TEST_F(WhenAllTest, WaitsForEveryTaskAndKeepsTheOrderOfResults) {
    TaskCompletionSource<int> slow;
    std::vector<Task<int>> tasks;
    tasks.push_back(slow.Task());
    tasks.push_back(FromResult(2));
    auto delayed = []() -> Task<int> {
        co_await NextFrame();
        co_return 3;
    };
    tasks.push_back(delayed());
    // The tasks finish in the order 2, 3, 1, but the results must follow their order in the list.
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    Frame();
    EXPECT_FALSE(all.IsCompleted());
    // This ends the last open task, and WhenAll completes inside the call without needing another
    // phase.
    slow.SetResult(1);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
    // An empty list has nothing to wait for and succeeds at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

enum class Outcome { Value, Fault, Cancel };

// How one task ends. The message is used only by a fault, where it tells one fault from another.
struct OutcomeStep {
    Outcome outcome;
    const char* message = "";
};

struct WhenAllCase {
    const char* name;
    std::vector<OutcomeStep> steps;  // task i ends after i + 1 frames
    TaskStatus status;
    const char* fault;  // the message of the fault that wins
};

void PrintTo(const WhenAllCase& param, std::ostream* os) { *os << param.name; }

// Suspends at least once for any positive frame count, so its error appears while WhenAll is
// already waiting. The step is passed by value because the coroutine outlives the argument it was
// started with.
Task<> EndAfterFrames(int frames, OutcomeStep step) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    if (step.outcome == Outcome::Fault) throw std::runtime_error(step.message);
    if (step.outcome == Outcome::Cancel) throw OperationCanceledException();
}

class WhenAllOutcomeTest : public TaskFixture, public ::testing::WithParamInterface<WhenAllCase> {};

TEST_P(WhenAllOutcomeTest, EndsAfterTheLastTaskWithThePrioritisedError) {
    const auto& param = GetParam();
    std::vector<Task<>> tasks;
    for (std::size_t i = 0; i < param.steps.size(); ++i) {
        tasks.push_back(EndAfterFrames(static_cast<int>(i) + 1, param.steps[i]));
    }
    Task<> all = WhenAll(std::move(tasks));
    // Task i ends in frame i + 1, so after all frames but one only the last task is still open. In
    // EarlyFaultWaitsForTheRest the first task fails in frame 1, yet WhenAll is still waiting
    // after frame 2 and ends in frame 3.
    Frames(static_cast<int>(param.steps.size()) - 1);
    EXPECT_FALSE(all.IsCompleted());
    Frame();
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Status(), param.status);
    if (param.status == TaskStatus::Faulted) {
        try {
            all.Result();
        } catch (const std::runtime_error& e) {
            // Every fault has the same type, so the message shows which one won. In FirstFaultWins
            // it must be "a" from frame 1, not "b" from frame 2.
            EXPECT_STREQ(e.what(), param.fault);
        }
    }
    EXPECT_TRUE(unobserved.empty()) << "every fault counts as observed by WhenAll";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WhenAllOutcomeTest,
    ::testing::Values(
        WhenAllCase{"AllSucceed", {{Outcome::Value}, {Outcome::Value}}, TaskStatus::Succeeded, ""},
        WhenAllCase{"EarlyFaultWaitsForTheRest",
                    {{Outcome::Fault, "a"}, {Outcome::Value}, {Outcome::Value}},
                    TaskStatus::Faulted,
                    "a"},
        WhenAllCase{
            "FaultBeatsEarlierCancel", {{Outcome::Cancel}, {Outcome::Fault, "b"}}, TaskStatus::Faulted, "b"},
        WhenAllCase{
            "FirstFaultWins", {{Outcome::Fault, "a"}, {Outcome::Fault, "b"}}, TaskStatus::Faulted, "a"},
        WhenAllCase{"CancelWithoutFault", {{Outcome::Value}, {Outcome::Cancel}}, TaskStatus::Canceled, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class FirstValueTest : public TaskFixture {};

TEST_F(FirstValueTest, TakesTheFirstLaterValueAndUnsubscribes) {
    auto subject = std::make_shared<rx::Subject<int>>();
    Task<int> first = FirstValue<int>(subject);
    EXPECT_TRUE(subject->HasObservers());
    EXPECT_FALSE(first.IsCompleted());
    subject->OnNext(4);
    // The first value has already completed the task and removed the subscription, so this one
    // reaches nobody.
    subject->OnNext(5);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), 4);
    EXPECT_FALSE(subject->HasObservers());
}

TEST_F(FirstValueTest, TakesAValueEmittedInsideSubscribe) {
    auto property = std::make_shared<rx::ReactiveProperty<std::string>>("ready");
    // A ReactiveProperty sends its current value during Subscribe, so the task is complete before
    // FirstValue has the subscription in hand. It must still unsubscribe afterwards, which the
    // last check confirms.
    Task<std::string> first = FirstValue<std::string>(property);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), "ready");
    EXPECT_FALSE(property->HasObservers());
}

TEST_F(FirstValueTest, CancellingEndsItAtOnceAndUnsubscribes) {
    auto subject = std::make_shared<rx::Subject<int>>();
    CancellationTokenSource source;
    Task<int> first = FirstValue<int>(subject, source.Token());
    source.Cancel();
    EXPECT_TRUE(first.IsCanceled());
    EXPECT_FALSE(subject->HasObservers());
    // Nobody is subscribed any more, so a value sent after the cancellation has no one to reach.
    subject->OnNext(1);

    // The token is already cancelled here, so the new wait ends at once and leaves no subscription
    // behind.
    Task<int> late = FirstValue<int>(subject, source.Token());
    EXPECT_TRUE(late.IsCanceled());
    EXPECT_FALSE(subject->HasObservers());
}

TEST_F(FirstValueTest, StreamThatGoesAwayWithoutAValueEndsItAsCancelled) {
    auto subject = std::make_shared<rx::Subject<int>>();
    Task<int> first = FirstValue<int>(subject);
    // Drops the only reference the test holds. If the waiting task kept the stream alive, the
    // stream would never go away and the wait would never end.
    subject.reset();
    Phase(Timing::Update);
    EXPECT_TRUE(first.IsCanceled());
}

class AttachCancellationTest : public TaskFixture {};

TEST_F(AttachCancellationTest, CancelEndsTheWaitAtOnceWhileTheInnerTaskRunsOn) {
    TaskCompletionSource<int> inner;
    bool innerFinished = false;
    auto work = [&]() -> Task<int> {
        int value = co_await inner.Task();
        innerFinished = true;
        co_return value;
    };
    CancellationTokenSource source;
    // Only the outer wait is tied to the token. The inner coroutine knows nothing of it and stays
    // suspended on inner until the result is set below.
    Task<int> attached = AttachExternalCancellation(work(), source.Token());
    source.Cancel();
    EXPECT_TRUE(attached.IsCanceled());
    inner.SetResult(1);
    EXPECT_TRUE(innerFinished);
    // The inner task ends after nobody waits for it any more, and this must not be reported as an
    // unobserved error.
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(AttachCancellationTest, WithoutCancellationTheOutcomePassesThrough) {
    CancellationTokenSource source;
    TaskCompletionSource<int> value;
    Task<int> passed = AttachExternalCancellation(value.Task(), source.Token());
    value.SetResult(9);
    EXPECT_EQ(passed.Result(), 9);

    // The task has already failed when it is attached, so its error must come through without any
    // wait.
    Task<> faulted = AttachExternalCancellation(
        FromException(std::make_exception_ptr(std::runtime_error("x"))), source.Token());
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    source.Cancel();
    // The token is cancelled after the task has ended, so the outcome must stay as it was.
    EXPECT_TRUE(passed.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace engine::task
