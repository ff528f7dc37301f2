/*
 * Checks when coroutines waiting on the scheduler resume: in which phase, after how many frames
 * and on which clock. Each test starts a coroutine, which runs up to its first real wait, then
 * drives the scheduler by hand through whole frames or single phases and looks at what the
 * coroutine recorded. The later tests cover the other ways a wait can end: a throwing predicate, a
 * cancelled token, an owner that frees its data, and the destruction of the scheduler. In those
 * cases the code after the await must not run.
 */
#include "engine/task/Awaiters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "tests/engine/task/TaskTestSupport.h"

namespace engine::task {
namespace {

using testing::TaskFixture;
using time::TimeType;

// What a coroutine saw when its wait ended. The phase stays empty if it never resumed, so a wait
// that hangs cannot pass for one that landed.
struct Landing {
    std::uint64_t frames = 0;  // frames between the await and the resumption
    std::optional<Timing> phase;
};

enum class Wait { NextFrame, Yield };

struct FrameCase {
    const char* name;
    Wait wait;
    Timing from;
    Timing to;
    std::uint64_t frames;
};

void PrintTo(const FrameCase& param, std::ostream* os) { *os << param.name; }

class FrameWaitTest : public TaskFixture, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // The first Yield brings the coroutine into a known phase, so the frame count starts from
    // there and not from the test body, which runs outside any phase. Both param and landing are
    // held by reference and must outlive the task.
    Task<> Hop(const FrameCase& param, Landing& landing) {
        co_await Yield(param.from);
        const std::uint64_t start = scheduler->FrameCount();
        if (param.wait == Wait::NextFrame) {
            co_await NextFrame(param.to);
        } else {
            co_await Yield(param.to);
        }
        // For example, YieldUpdateFromLate starts in LateUpdate of frame n, when Update of that
        // frame has already run, so it resumes in frame n + 1 and records 1. YieldLateFromUpdate
        // still finds LateUpdate ahead in frame n and records 0.
        landing.frames = scheduler->FrameCount() - start;
        landing.phase = phase;
    }
};

TEST_P(FrameWaitTest, ResumesInTheAskedPhaseOfTheRightFrame) {
    const auto& param = GetParam();
    Landing landing;
    Task<> task = Hop(param, landing);
    // More frames than any case needs: one to reach the starting phase and at most one more for
    // the wait itself. The spare frames also show that a landing is recorded once and not moved
    // later.
    Frames(4);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(landing.frames, param.frames);
    EXPECT_EQ(landing.phase, param.to);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, FrameWaitTest,
    ::testing::Values(
        FrameCase{"NextFrameUpdateFromUpdate", Wait::NextFrame, Timing::Update, Timing::Update, 1},
        FrameCase{"NextFrameLateFromUpdate", Wait::NextFrame, Timing::Update, Timing::LateUpdate, 1},
        FrameCase{"NextFrameUpdateFromLate", Wait::NextFrame, Timing::LateUpdate, Timing::Update, 1},
        FrameCase{"NextFrameLateFromLate", Wait::NextFrame, Timing::LateUpdate, Timing::LateUpdate, 1},
        FrameCase{"YieldLateFromUpdate", Wait::Yield, Timing::Update, Timing::LateUpdate, 0},
        FrameCase{"YieldUpdateFromUpdate", Wait::Yield, Timing::Update, Timing::Update, 1},
        FrameCase{"YieldUpdateFromLate", Wait::Yield, Timing::LateUpdate, Timing::Update, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameWaitTest, LoopOnNextFrameResumesOncePerFrame) {
    int resumed = 0;
    bool stop = false;
    auto loop = [&]() -> Task<> {
        while (!stop) {
            co_await NextFrame();
            ++resumed;
        }
    };
    Task<> task = loop();
    EXPECT_EQ(resumed, 0);
    // Runs the phase without advancing time. NextFrame waits for a new frame, not just for the
    // next run of its phase, so the loop must stay suspended.
    scheduler->RunPhase(Timing::Update);
    EXPECT_EQ(resumed, 0) << "no new frame has started";
    Frames(10);
    EXPECT_EQ(resumed, 10);
    // The loop is suspended inside its await, so it needs one more frame to resume and see the
    // flag.
    stop = true;
    Frame();
    EXPECT_TRUE(task.IsCompleted());
}

// One clock and the frame in which a 0.5 s delay must end on it. Each frame adds 0.1 s, so the
// plain cases end in frame 5; at half speed a frame adds 0.05 s of scaled time, which gives frame
// 10. With a 10 s pause on frame 3, real time stands at 0.1 + 0.1 + 10.1 = 10.3 s, so that wait
// ends in frame 3.
struct DelayCase {
    const char* name;
    TimeType clock;
    float timeScale;
    bool pauseOnFrame3;  // the frame after a 10 s pause, as the frame loop reports it
    int expectedFrame;   // 0: not within 100 frames
};

void PrintTo(const DelayCase& param, std::ostream* os) { *os << param.name; }

class DelayTest : public TaskFixture, public ::testing::WithParamInterface<DelayCase> {};

// 0.5 s at 0.1 s frames. The frame loop excludes a pause from unscaled time and scales only
// scaled time; the scheduler must read each wait on its own clock.
TEST_P(DelayTest, CountsSecondsOnItsClock) {
    const auto& param = GetParam();
    int frame = 0;
    int resumedAt = 0;
    auto wait = [&]() -> Task<> {
        co_await Delay(0.5f, param.clock);
        resumedAt = frame;
    };
    Task<> task = wait();
    // The limit of 100 frames ends the frozen case, whose scaled time never moves; resumedAt then
    // keeps its 0, which is the value that case expects.
    while (frame < 100 && !task.IsCompleted()) {
        // Counted before the frame runs, so a wait that ends in the first frame records 1 and 0 is
        // left to mean that it never ended.
        ++frame;
        const float pause = (param.pauseOnFrame3 && frame == 3) ? 10.0f : 0.0f;
        Frame(0.1f * param.timeScale, 0.1f, 0.1f + pause);
    }
    EXPECT_EQ(resumedAt, param.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, DelayTest,
    ::testing::Values(DelayCase{"Scaled", TimeType::Scaled, 1.0f, false, 5},
                      DelayCase{"ScaledHalfSpeed", TimeType::Scaled, 0.5f, false, 10},
                      DelayCase{"ScaledFrozenNeverElapses", TimeType::Scaled, 0.0f, false, 0},
                      DelayCase{"UnscaledIgnoresScale", TimeType::Unscaled, 0.0f, false, 5},
                      DelayCase{"UnscaledSkipsPause", TimeType::Unscaled, 1.0f, true, 5},
                      DelayCase{"RealCountsPause", TimeType::Real, 1.0f, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayTest, SixtyFramesMakeOneSecond) {
    bool done = false;
    auto wait = [&]() -> Task<> {
        co_await Delay(1.0f, TimeType::Unscaled);
        done = true;
    };
    Task<> task = wait();
    // Pins both sides of the limit. Sixty steps of 1/60 s need not add up to exactly 1 in floating
    // point, so a plain float sum could end the wait a frame early or late.
    Frames(59);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(DelayTest, UnknownClockIsRejected) {
    // The bad value is refused by the call to Delay itself, before anything is awaited.
    EXPECT_THROW(Delay(1.0f, static_cast<TimeType>(7)), std::out_of_range);
}

class WaitUntilTest : public TaskFixture {};

TEST_F(WaitUntilTest, ContinuesAtOnceWhenAlreadyTrue) {
    auto wait = []() -> Task<> { co_await WaitUntil([] { return true; }); };
    EXPECT_TRUE(wait().IsCompletedSuccessfully());
    // Nothing was queued, so a condition that already holds costs no frame.
    EXPECT_EQ(scheduler->PendingCount(), 0u);
}

TEST_F(WaitUntilTest, ChecksOncePerFrameInItsPhaseAndResumesThere) {
    int checks = 0;
    bool ready = false;
    std::optional<Timing> resumedIn;
    auto wait = [&]() -> Task<> {
        co_await WaitUntil(
            [&] {
                ++checks;
                return ready;
            },
            Timing::LateUpdate);
        resumedIn = phase;
    };
    Task<> task = wait();
    // The first check happens inside the await, before any phase runs. Three frames add one check
    // each, which makes 4 below.
    EXPECT_EQ(checks, 1);
    Frames(3);
    EXPECT_EQ(checks, 4);
    ready = true;
    // The condition is now true, but this wait belongs to LateUpdate, so running Update must not
    // complete it.
    Phase(Timing::Update);
    EXPECT_FALSE(task.IsCompleted());
    Phase(Timing::LateUpdate);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(resumedIn, Timing::LateUpdate);
}

TEST_F(WaitUntilTest, ThrowingPredicateFaultsTheWaitingTask) {
    bool fail = false;
    auto wait = [&]() -> Task<> {
        co_await WaitUntil([&]() -> bool {
            if (fail) throw std::runtime_error("predicate");
            return false;
        });
    };
    Task<> task = wait();
    // Set only after the start, so the first check passes without an error and the exception comes
    // from a check made by the scheduler. It must end up in the task and not escape from Frame.
    fail = true;
    Frame();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

// Each scheduler wait, started with a token; it never completes on its own within the test.
struct CancelCase {
    const char* name;
    std::function<FrameAwaiter(CancellationToken)> frameWait;
    std::function<DelayAwaiter(CancellationToken)> delayWait;
    std::function<UntilAwaiter(CancellationToken)> untilWait;
    Timing otherPhase;  // a phase other than the one the wait resumes in
};

// The coroutine holds wait and continued by reference, so both must outlive it; the token is
// copied into its frame.
Task<> AwaitCase(const CancelCase& wait, CancellationToken token, bool& continued) {
    if (wait.frameWait) {
        co_await wait.frameWait(token);
    } else if (wait.delayWait) {
        co_await wait.delayWait(token);
    } else {
        co_await wait.untilWait(token);
    }
    continued = true;
}

void PrintTo(const CancelCase& param, std::ostream* os) { *os << param.name; }

class CancelWaitTest : public TaskFixture, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWaitTest, CancelledBeforeTheWaitThrowsAtTheAwait) {
    CancellationTokenSource source;
    source.Cancel();
    bool continued = false;
    Task<> task = AwaitCase(GetParam(), source.Token(), continued);
    // The task has already ended although no phase has run, and the pending count shows that the
    // wait was never queued.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(continued);
    EXPECT_EQ(scheduler->PendingCount(), 0u);
}

TEST_P(CancelWaitTest, CancelledDuringTheWaitWakesAtTheNextPhaseOfEitherKind) {
    CancellationTokenSource source;
    bool continued = false;
    Task<> task = AwaitCase(GetParam(), source.Token(), continued);
    ASSERT_FALSE(task.IsCompleted());
    source.Cancel();
    EXPECT_FALSE(task.IsCompleted()) << "scheduler waits wake in a phase, not inside Cancel";
    // A phase in which the wait would not be due. NextFrameLate, for example, waits for LateUpdate
    // but is woken here by Update, so only the cancellation can have ended it.
    Phase(GetParam().otherPhase);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(continued);
    EXPECT_EQ(scheduler->PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, CancelWaitTest,
    ::testing::Values(CancelCase{"NextFrameLate",
                                 [](CancellationToken t) { return NextFrame(Timing::LateUpdate, t); },
                                 {},
                                 {},
                                 Timing::Update},
                      CancelCase{"YieldUpdate",
                                 [](CancellationToken t) { return Yield(Timing::Update, t); },
                                 {},
                                 {},
                                 Timing::LateUpdate},
                      CancelCase{"DelayReal",
                                 {},
                                 [](CancellationToken t) { return Delay(5.0f, TimeType::Real, t); },
                                 {},
                                 Timing::LateUpdate},
                      CancelCase{"WaitUntilLate",
                                 {},
                                 {},
                                 [](CancellationToken t) {
                                     return WaitUntil([] { return false; }, Timing::LateUpdate, t);
                                 },
                                 Timing::Update}),
    [](const auto& info) { return std::string(info.param.name); });

// The owner cancels its token and frees what the waiting coroutine reads: neither the predicate nor
// the code after the await may touch it again (ASan reports it if they do).
struct Owner {
    struct State {
        bool ready = false;
        int writes = 0;
    };
    // Cancel must come before the state is freed. Scheduler waits wake in a later phase, when the
    // state is already gone, so the cancelled token is all that keeps the coroutine from reading
    // it.
    ~Owner() {
        source.Cancel();
        state.reset();
    }
    CancellationTokenSource source;
    std::unique_ptr<State> state = std::make_unique<State>();
};

TEST_F(WaitUntilTest, OwnerFreedWhileWaitingIsNeverTouchedAgain) {
    auto owner = std::make_unique<Owner>();
    auto watch = [](Owner& o) -> Task<> {
        // This reference stays in the coroutine frame after the owner has freed the state, so the
        // coroutine must end before using it again.
        Owner::State& state = *o.state;
        co_await WaitUntil([&state] { return state.ready; }, o.source.Token());
        ++state.writes;
        co_await Delay(1.0f, o.source.Token());
        ++state.writes;
    };
    Task<> untilTask = watch(*owner);
    owner->state->ready = true;
    Frame();
    ASSERT_EQ(owner->state->writes, 1);
    owner.reset();
    // Runs far past the 1 s delay. If the cancellation were lost, the coroutine would resume and
    // write to the freed state.
    Frames(120);
    EXPECT_TRUE(untilTask.IsCanceled());

    auto second = std::make_unique<Owner>();
    Task<> beforeReady = watch(*second);
    second.reset();
    // The wait is due (and its predicate would read freed state) in the very phase that sees the
    // cancellation.
    Frame();
    EXPECT_TRUE(beforeReady.IsCanceled());
}

TEST_F(WaitUntilTest, DestroyingTheSchedulerEndsItsWaitsAsCancelled) {
    bool continued = false;
    auto wait = [&]() -> Task<> {
        // C++ does not allow co_await inside a catch handler, so the handler only sets a flag and
        // the second wait starts after it.
        bool canceled = false;
        try {
            co_await NextFrame();
        } catch (const OperationCanceledException&) {
            canceled = true;
        }
        // A wait queued during shutdown is cancelled at once.
        if (canceled) co_await NextFrame();
        continued = true;
    };
    Task<> task = wait();
    auto forgotten = wait();
    // No Task object holds this coroutine any more, so the scheduler has to end it too. It shares
    // the continued flag, so the final check covers both coroutines.
    forgotten.Forget();
    scheduler.reset();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(continued);
}

}  // namespace
}  // namespace engine::task
