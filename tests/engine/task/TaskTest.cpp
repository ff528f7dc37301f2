/*
 * These tests fix the contract of Task: when its body runs, how its outcome reaches readers and
 * awaiters, and who owns its frame. Most of them hold a body at a TaskCompletionSource gate and
 * open the gate to choose the moment it completes. Completion resumes waiting bodies inside the
 * SetResult call, so results can be checked on the next line without running a scheduler frame. A
 * counter bumped by a frame local shows that each body was cleaned up once, and the fixture's
 * unobserved list shows which faults were reported.
 */
#include "engine/task/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/OperationCanceledException.h"
#include "engine/task/TaskCompletionSource.h"
#include "tests/engine/task/TaskTestSupport.h"

namespace engine::task {
namespace {

using testing::TaskFixture;

enum class Outcome { Value, Fault, Cancel };

// Counts frame locals, so a frame destroyed twice or never shows in the count (and under ASan).
struct FrameProbe {
    explicit FrameProbe(int& destroyed) : _destroyed(destroyed) {}
    ~FrameProbe() { ++_destroyed; }
    // Refers to the test's counter, which must outlive the frame because a dropped task may finish
    // much later.
    int& _destroyed;
};

// The probe is built before the await, so it lives in the frame across the suspension and is
// destroyed however the body ends. An already completed gate makes the whole body run inside the
// call.
Task<int> Produce(Outcome outcome, Task<> gate, int& destroyed) {
    FrameProbe probe(destroyed);
    co_await gate;
    if (outcome == Outcome::Fault) throw std::runtime_error("boom");
    if (outcome == Outcome::Cancel) throw OperationCanceledException();
    co_return 42;
}

// Takes over the inner task. A fault or cancellation is rethrown by the await, skips the addition
// and becomes this task's own outcome, while a value of 42 comes out as 43.
Task<int> Relay(Task<int> inner) {
    int value = co_await std::move(inner);
    co_return value + 1;
}

class TaskTest : public TaskFixture {};

TEST_F(TaskTest, BodyRunsInsideTheCallUntilItsFirstSuspension) {
    std::vector<std::string> log;
    TaskCompletionSource<> gate;
    // The closure must stay alive until the body finishes: a coroutine lambda reaches its captures
    // through the closure object, not through copies in its frame.
    auto body = [&](Task<> wait) -> Task<> {
        log.push_back("start");
        co_await wait;
        log.push_back("resumed");
    };
    log.push_back("before");
    Task<> task = body(gate.Task());
    log.push_back("returned");
    EXPECT_FALSE(task.IsCompleted());
    // The body resumes within this call, so "resumed" is in the log before the comparison below.
    gate.SetResult();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "start", "returned", "resumed"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

struct OutcomeCase {
    const char* name;
    Outcome outcome;
    bool suspends;  // completes later rather than inside the call
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const OutcomeCase& param, std::ostream* os) { *os << param.name; }

class TaskOutcomeTest : public TaskFixture, public ::testing::WithParamInterface<OutcomeCase> {};

// The outcome is the same read directly or through an awaiting task, whether it happened inside the
// call or after a suspension.
TEST_P(TaskOutcomeTest, OutcomeReachesResultAndAwaiters) {
    const auto& param = GetParam();
    int destroyed = 0;
    TaskCompletionSource<> gate;
    // Opening the gate before Produce is called is what makes the body finish inside the call.
    if (!param.suspends) gate.SetResult();
    Task<int> inner = Produce(param.outcome, gate.Task(), destroyed);
    // This gate stays closed until later in every case, so the relayed path always suspends twice:
    // direct waits on the gate and Relay waits on direct.
    TaskCompletionSource<> relayGate;
    Task<int> direct = Produce(param.outcome, relayGate.Task(), destroyed);
    Task<int> relayed = Relay(std::move(direct));
    EXPECT_EQ(inner.IsCompleted(), !param.suspends);
    // In the cases that do not suspend the gate is already set, so this second completion has to
    // be one that may fail quietly.
    gate.TrySetResult();
    // Resumes direct, whose completion in turn resumes Relay, so both are finished when this
    // returns.
    relayGate.SetResult();

    ASSERT_TRUE(inner.IsCompleted());
    ASSERT_TRUE(relayed.IsCompleted());
    for (Task<int>* task : {&inner, &relayed}) {
        switch (param.outcome) {
            case Outcome::Value:
                EXPECT_TRUE(task->IsCompletedSuccessfully());
                break;
            case Outcome::Fault:
                EXPECT_TRUE(task->IsFaulted());
                // Besides checking the type, Result counts as looking at the fault, which keeps
                // the unobserved list empty at the end.
                EXPECT_THROW(task->Result(), std::runtime_error);
                break;
            case Outcome::Cancel:
                EXPECT_TRUE(task->IsCanceled());
                EXPECT_THROW(task->Result(), OperationCanceledException);
                break;
        }
    }
    if (param.outcome == Outcome::Value) {
        EXPECT_EQ(inner.Result(), 42);
        EXPECT_EQ(relayed.Result(), 43);
    }
    // One for each Produce body. The handle inner is still held here, because locals are destroyed
    // when the body ends and not when its handle goes.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(unobserved.empty());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, TaskOutcomeTest,
                         ::testing::Values(OutcomeCase{"ValueInsideCall", Outcome::Value, false},
                                           OutcomeCase{"ValueLater", Outcome::Value, true},
                                           OutcomeCase{"FaultInsideCall", Outcome::Fault, false},
                                           OutcomeCase{"FaultLater", Outcome::Fault, true},
                                           OutcomeCase{"CancelInsideCall", Outcome::Cancel, false},
                                           OutcomeCase{"CancelLater", Outcome::Cancel, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order of drop and completion is chosen by dropBeforeCompletion. observeFirst is read only
// when completion comes first, since a forgotten handle can no longer be asked for its result.
struct DropCase {
    const char* name;
    Outcome outcome;
    bool dropBeforeCompletion;
    bool observeFirst;
    bool reported;
};

void PrintTo(const DropCase& param, std::ostream* os) { *os << param.name; }

class TaskDropTest : public TaskFixture, public ::testing::WithParamInterface<DropCase> {};

// Dropping a task never stops its body, frees its frame exactly once, and reports a fault only if
// nobody looked at it; a cancellation is never an error.
TEST_P(TaskDropTest, DroppedTaskRunsOnAndReportsUnobservedFaults) {
    const auto& param = GetParam();
    int destroyed = 0;
    TaskCompletionSource<> gate;
    Task<int> task = Produce(param.outcome, gate.Task(), destroyed);
    if (param.dropBeforeCompletion) {
        task.Forget();
        EXPECT_FALSE(task.IsValid());
        // The body is still waiting at the gate, so dropping the handle must not have destroyed
        // its locals.
        EXPECT_EQ(destroyed, 0);
        gate.SetResult();
    } else {
        gate.SetResult();
        if (param.observeFirst) {
            EXPECT_ANY_THROW(task.Result());
        }
        task.Forget();
    }
    EXPECT_EQ(destroyed, 1);
    // No frame is run in between, so the report must arrive by the time SetResult or Forget
    // returns.
    ASSERT_EQ(unobserved.size(), param.reported ? 1u : 0u);
    if (param.reported) {
        EXPECT_EQ(Message(unobserved[0]), "boom");
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, TaskDropTest,
                         ::testing::Values(DropCase{"FaultAfterForget", Outcome::Fault, true, false, true},
                                           DropCase{"FaultBeforeForget", Outcome::Fault, false, false, true},
                                           DropCase{"FaultObserved", Outcome::Fault, false, true, false},
                                           DropCase{"CancelAfterForget", Outcome::Cancel, true, false, false},
                                           DropCase{"ValueAfterForget", Outcome::Value, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, DestroyingTheHandleActsLikeForget) {
    int destroyed = 0;
    TaskCompletionSource<> gate;
    { Task<int> task = Produce(Outcome::Fault, gate.Task(), destroyed); }
    // The handle went out of scope while the body was suspended, yet the gate still resumes it and
    // its fault is reported as in the FaultAfterForget case.
    gate.SetResult();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(unobserved.size(), 1u);
}

TEST_F(TaskTest, MovingKeepsOneOwner) {
    int destroyed = 0;
    TaskCompletionSource<> gate;
    Task<int> first = Produce(Outcome::Value, gate.Task(), destroyed);
    Task<int> second = std::move(first);
    Task<int> third;
    third = std::move(second);
    // Reading the moved-from handles is deliberate: a move must leave its source empty, or two
    // handles would own one frame.
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(second.IsValid());
    gate.SetResult();
    EXPECT_EQ(third.Result(), 42);
    // Assigning an empty task releases the finished frame. The count must still be one, not a
    // second destruction of the same locals.
    third = Task<int>();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TaskTest, MisuseIsAProgrammingError) {
    Task<int> empty;
    // Result never waits: on an empty handle, and on the unfinished task below, it throws
    // logic_error at once.
    EXPECT_THROW(empty.Result(), std::logic_error);
    EXPECT_FALSE(empty.IsCompleted());

    TaskCompletionSource<int> gate;
    Task<int> pending = gate.Task();
    EXPECT_THROW(pending.Result(), std::logic_error);

    // Takes the task by reference so that the test keeps ownership and two coroutines can try to
    // await the same one.
    auto awaitIt = [](Task<int>& task) -> Task<int> { co_return co_await task; };
    Task<int> firstAwaiter = awaitIt(pending);
    // A task accepts one awaiter. The second await throws inside the coroutine body, so the error
    // is stored in secondAwaiter instead of leaving this call, and the first awaiter still gets
    // its 7.
    Task<int> secondAwaiter = awaitIt(pending);
    EXPECT_TRUE(secondAwaiter.IsFaulted());
    EXPECT_THROW(secondAwaiter.Result(), std::logic_error);
    gate.SetResult(7);
    EXPECT_EQ(firstAwaiter.Result(), 7);
}

TEST_F(TaskTest, MoveOnlyResultsMoveOutOfAnAwaitedTemporary) {
    auto make = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(5); };
    auto take = [&]() -> Task<int> {
        // Awaiting a temporary has to move the result out, since a unique_ptr cannot be copied.
        std::unique_ptr<int> value = co_await make();
        co_return *value;
    };
    Task<int> task = take();
    EXPECT_EQ(task.Result(), 5);
}

TEST_F(TaskTest, ReadyMadeTasks) {
    EXPECT_TRUE(CompletedTask().IsCompletedSuccessfully());
    EXPECT_EQ(FromResult(std::string("x")).Result(), "x");
    Task<int> faulted = FromException<int>(std::make_exception_ptr(std::runtime_error("f")));
    EXPECT_THROW(faulted.Result(), std::runtime_error);
    EXPECT_TRUE(FromCanceled().IsCanceled());
}

}  // namespace
}  // namespace engine::task
