/*
 * Runs FrameLoop on clocks the tests control and checks phase order, fixed steps, the kinds of
 * time, pausing, quitting and what the loop drives: tasks, streams and tweens. LoopFixture builds
 * the loop, makes it current and collects errors thrown by hooks, so a test registers handlers,
 * runs frames and compares what they recorded. A virtual clock moves one set step per frame, a
 * manual one moves when told to, and a real clock is fed readings. Handles, guards and loops have
 * to be released in a workable order, which several tests exercise.
 */
#include "engine/loop/FrameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/RealClock.h"
#include "engine/loop/VirtualClock.h"
#include "engine/task/Awaiters.h"
#include "engine/task/Task.h"
#include "engine/task/UnobservedError.h"
#include "engine/tween/Tweens.h"

namespace engine::loop {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using std::chrono::system_clock;
using task::Task;
using time::TimeType;

constexpr float kFrame = 1.0f / 60;

// A clock whose monotonic reading the test moves by hand.
class ManualClock final : public IClock {
  public:
    nanoseconds Now() const override { return reading; }
    system_clock::time_point UtcNow() const override { return system_clock::time_point{} + reading; }
    // Rounding rather than truncating turns 0.02 s into exactly 20,000,000 ns, so a step that is
    // due is not missed by one nanosecond.
    void AdvanceSeconds(double seconds) { reading += nanoseconds(std::llround(seconds * 1e9)); }
    nanoseconds reading{0};
};

// A loop installed as current, with hook errors collected.
class LoopFixture : public ::testing::Test {
  protected:
    // The parameter hides the member and is moved from, so the loop has to take this->clock. That
    // works because clock is declared, and so initialised, before loop.
    explicit LoopFixture(std::shared_ptr<IClock> clock = std::make_shared<VirtualClock>(1.0 / 60, kStart))
        : clock(std::move(clock)), loop(std::make_unique<FrameLoop>(FrameLoopOptions{this->clock})) {
        // The handler is shared by the whole program and holds this fixture's address, so the
        // destructor has to take it away again.
        task::SetUnobservedErrorHandler([this](std::exception_ptr error) { errors.push_back(error); });
        guard = std::make_unique<FrameLoop::CurrentGuard>(*loop);
    }
    ~LoopFixture() override {
        // Undoes the setup in reverse: the guard goes while its loop exists, and the handler goes
        // last, so errors raised while the loop is destroyed are still collected.
        guard.reset();
        loop.reset();
        task::SetUnobservedErrorHandler(nullptr);
    }

    // A set starting moment lets UTC readings be compared exactly between two runs.
    static inline const system_clock::time_point kStart = system_clock::time_point{} + 1'700'000'000s;

    std::shared_ptr<IClock> clock;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<FrameLoop::CurrentGuard> guard;
    std::vector<std::exception_ptr> errors;
};

class FrameLoopTest : public LoopFixture {};

TEST_F(FrameLoopTest, PhasesRunInFrameOrderAroundTheLoopsOwnSteps) {
    loop->SetFixedDeltaTime(kFrame);  // one fixed step per frame
    std::vector<std::string> calls;
    // Returns a hook that owns a copy of its name, since the argument is gone by the time the hook
    // runs.
    auto record = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };
    std::vector<rx::DisposablePtr> keep;
    // Hooks are added out of order, Render first, so that the expected list can come only from
    // phase and order value. Hooks equal in both, tick A and tick B, keep the order they were
    // added in.
    keep.push_back(loop->AddHandler(Phase::Render, record("render")));
    keep.push_back(loop->AddHandler(Phase::EndOfFrame, record("end of frame")));
    keep.push_back(loop->AddHandler(Phase::LateUpdate, record("late hook")));
    keep.push_back(loop->AddHandler(Phase::Update, HandlerOrder::Tweens, record("tweens")));
    keep.push_back(loop->AddHandler(Phase::Update, record("tick A")));
    keep.push_back(loop->AddHandler(Phase::Update, record("tick B")));
    // One below Streams runs before the update stream, whereas hooks without an order value run
    // after it.
    keep.push_back(loop->AddHandler(Phase::Update, HandlerOrder::Streams - 1, record("before streams")));
    keep.push_back(loop->AddHandler(Phase::PhysicsEvents, record("physics events")));
    keep.push_back(loop->AddHandler(Phase::FixedUpdate, record("fixed step")));
    keep.push_back(loop->AddHandler(
        Phase::Input, [&] { calls.push_back("input at frame " + std::to_string(loop->FrameCount())); }));
    keep.push_back(loop->OnUpdate()->Subscribe([&](rx::Unit) { calls.push_back("update stream"); }));
    keep.push_back(loop->OnLateUpdate()->Subscribe([&](rx::Unit) { calls.push_back("late stream"); }));
    // The coroutine reaches calls through the closure, so wait has to live as long as its tasks.
    // The name is a by-value parameter and is kept in the coroutine itself.
    auto wait = [&](task::Timing timing, std::string name) -> Task<> {
        co_await task::NextFrame(timing);
        calls.push_back(name);
    };
    // Nothing awaits these tasks: calling wait starts them, and they stop at NextFrame until the
    // frame below resumes them.
    Task<> update = wait(task::Timing::Update, "update task");
    Task<> late = wait(task::Timing::LateUpdate, "late task");

    loop->RunFrame();
    // The Input phase still sees frame 0, because the count goes up later in the frame. Tasks
    // resume after the plain hooks of their phase, and tweens come after the Update tasks.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"input at frame 0", "fixed step", "physics events", "before streams",
                                        "update stream", "tick A", "tick B", "update task", "tweens",
                                        "late stream", "late hook", "late task", "end of frame", "render"}));
}

TEST_F(FrameLoopTest, HooksLeavingOrJoiningDuringTheirPhase) {
    std::vector<std::string> calls;
    rx::DisposablePtr second;
    rx::DisposablePtr joined;
    auto first = loop->AddHandler(Phase::Update, [&] {
        calls.push_back("first");
        // Second is removed before its turn, so it must be skipped in this very frame.
        second->Dispose();
        // Order -1 would place the new hook before this one, whose turn has already come, so it
        // waits for the next frame and then runs first.
        if (!joined) joined = loop->AddHandler(Phase::Update, -1, [&] { calls.push_back("joined"); });
    });
    second = loop->AddHandler(Phase::Update, [&] { calls.push_back("second"); });
    // Placed before last, so that last running proves the phase survived the exception.
    auto failing = loop->AddHandler(Phase::Update, [] { throw std::runtime_error("hook"); });
    auto last = loop->AddHandler(Phase::Update, [&] { calls.push_back("last"); });

    loop->RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    ASSERT_EQ(errors.size(), 1u) << "a throwing hook is reported and the phase goes on";
    calls.clear();
    loop->RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"joined", "first", "last"}));

    auto orphan = loop->AddHandler(Phase::Render, [] {});
    loop.reset();
    guard.reset();
    EXPECT_NO_THROW(orphan->Dispose()) << "a hook handle may outlive its loop";
}

struct FixedStepCase {
    const char* name;
    float timeScale;
    int maxSteps;
    std::vector<double> frameSeconds;
    std::vector<int> steps;  // per frame
};

// GoogleTest finds this overload by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const FixedStepCase& param, std::ostream* os) { *os << param.name; }

class FixedStepTest : public LoopFixture, public ::testing::WithParamInterface<FixedStepCase> {
  protected:
    // Frame lengths vary within a case, so this suite needs a clock moved by hand instead of one
    // with a set step.
    FixedStepTest() : LoopFixture(std::make_shared<ManualClock>()) {}
};

TEST_P(FixedStepTest, StepsComeFromTheScaledAccumulator) {
    const auto& param = GetParam();
    auto& manual = static_cast<ManualClock&>(*clock);
    loop->SetFixedDeltaTime(0.02f);
    loop->SetTimeScale(param.timeScale);
    loop->SetMaxFixedStepsPerFrame(param.maxSteps);
    int steps = 0;
    std::vector<float> stepDeltas;
    auto hook = loop->AddHandler(Phase::FixedUpdate, [&] {
        ++steps;
        stepDeltas.push_back(loop->DeltaTime());
    });
    std::vector<int> perFrame;
    for (double seconds : param.frameSeconds) {
        manual.AdvanceSeconds(seconds);
        // Cleared before the frame, so that the hook counts this frame's steps alone.
        steps = 0;
        loop->RunFrame();
        perFrame.push_back(steps);
        EXPECT_EQ(loop->FixedStepsThisFrame(), steps);
    }
    EXPECT_EQ(perFrame, param.steps);
    // Holds at half speed as well: scaling changes how often steps come, not how long one is.
    for (float delta : stepDeltas) EXPECT_EQ(delta, 0.02f) << "inside a step DeltaTime is the fixed delta";
}

// LongFrameCatchesUp: 0.05 s pays for two steps of 0.02 and leaves 0.01, which with 0.03 pays for
// two more. HalfSpeed adds 0.01 per frame, so a step comes in every second one.
// CapDropsTheBacklog: 0.1 s is worth five steps, three run and the other two are forgotten, so the
// next frame has one step and not three.
INSTANTIATE_TEST_SUITE_P(
    Accumulator, FixedStepTest,
    ::testing::Values(FixedStepCase{"OnePerInterval", 1, 8, {0.02, 0.02, 0.02}, {1, 1, 1}},
                      FixedStepCase{"PartialFramesAccumulate", 1, 8, {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
                      FixedStepCase{"LongFrameCatchesUp", 1, 8, {0.05, 0.03}, {2, 2}},
                      FixedStepCase{"HalfSpeed", 0.5f, 8, {0.02, 0.02, 0.02, 0.02}, {0, 1, 0, 1}},
                      FixedStepCase{"Frozen", 0, 8, {0.02, 0.02, 0.5}, {0, 0, 0}},
                      FixedStepCase{"CapDropsTheBacklog", 1, 3, {0.1, 0.02, 0.02}, {3, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, SixtyHertzFramesMakeFiftyStepsASecond) {
    int steps = 0;
    auto hook = loop->AddHandler(Phase::FixedUpdate, [&] { ++steps; });
    // One second holds 50 steps of 0.02 s, the default this pins down. At half speed the next 60
    // frames add 25 more.
    loop->Run(60);
    EXPECT_EQ(steps, 50);
    loop->SetTimeScale(0.5f);
    loop->Run(60);
    EXPECT_EQ(steps, 75);
}

struct Sample {
    float delta, unscaled, real;
    double sinceStartup;
    std::uint64_t frame;
    system_clock::time_point utc;
    // Member-wise and exact, floats included, so two runs match only if they computed the same
    // values.
    bool operator==(const Sample&) const = default;
};

std::vector<Sample> Record(FrameLoop& loop, int frames) {
    std::vector<Sample> samples;
    // Sampling inside Update gives the values that game code sees. The handle is declared after
    // samples and so is destroyed before it, while the reference in the hook is still good.
    auto hook = loop.AddHandler(Phase::Update, [&] {
        samples.push_back({loop.DeltaTime(), loop.UnscaledDeltaTime(), loop.RealDeltaTime(),
                           loop.RealtimeSinceStartup(), loop.FrameCount(), loop.UtcNow()});
    });
    loop.Run(frames);
    return samples;
}

TEST_F(FrameLoopTest, VirtualClockRunsAreRepeatable) {
    loop->SetTimeScale(0.25f);
    // This loop is not made current; Record works on the loop it is given.
    FrameLoop again(FrameLoopOptions{std::make_shared<VirtualClock>(1.0 / 60, kStart)});
    again.SetTimeScale(0.25f);
    auto first = Record(*loop, 120);
    auto second = Record(again, 120);
    ASSERT_EQ(first.size(), 120u);
    EXPECT_EQ(first, second);
    const Sample& last = first.back();
    EXPECT_EQ(last.frame, 120u);
    EXPECT_FLOAT_EQ(last.real, kFrame);
    EXPECT_FLOAT_EQ(last.delta, kFrame * 0.25f);
    EXPECT_NEAR(last.sinceStartup, 2.0, 1e-6);
    // A 60th of a second rounds to 16,666,667 ns, so 120 frames come to slightly more than two
    // seconds, and the expectation has to be built from the rounded step.
    EXPECT_EQ(last.utc, kStart + 120 * nanoseconds(16'666'667));
}

TEST(VirtualClockTest, StartsFromTheRealTimeByDefault) {
    const auto before = system_clock::now();
    VirtualClock clock;
    const auto after = system_clock::now();
    // The clock was created between the two readings, so its start must lie between them.
    EXPECT_GE(clock.UtcNow(), before);
    EXPECT_LE(clock.UtcNow(), after);
    EXPECT_THROW(VirtualClock(0), std::invalid_argument);
    EXPECT_THROW(VirtualClock(-1.0 / 60), std::invalid_argument);
}

TEST_F(FrameLoopTest, PauseCountsForRealTimeAndUtcButNotForUnscaledTime) {
    auto& virtualClock = static_cast<VirtualClock&>(*clock);
    std::vector<bool> pauses;
    std::vector<system_clock::time_point> utcAtPause;
    auto subscription = loop->OnApplicationPause()->Subscribe([&](bool paused) {
        pauses.push_back(paused);
        utcAtPause.push_back(loop->UtcNow());
    });
    loop->Run(3);
    loop->SetPaused(true);
    // Repeating the state it is already in must not notify again, which the two-entry list below
    // checks.
    loop->SetPaused(true);
    loop->RunFrame();  // a frame while paused: real time only
    EXPECT_FLOAT_EQ(loop->RealDeltaTime(), kFrame);
    EXPECT_EQ(loop->UnscaledDeltaTime(), 0);
    EXPECT_EQ(loop->DeltaTime(), 0);
    virtualClock.AdvancePausedTime(300);
    loop->SetPaused(false);
    loop->SetPaused(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // Between the two notifications lie the one paused frame and the 300 s added by hand. UTC has
    // to include them by the time the resume handlers run.
    EXPECT_EQ(utcAtPause[1] - utcAtPause[0], nanoseconds(16'666'667) + 300s) << "resume sees the span";

    loop->SetTimeScale(2);
    loop->RunFrame();
    // The first frame after the pause carries the whole span in its real delta. Floats near 300
    // lie about 0.00003 apart, hence the wider tolerance.
    EXPECT_NEAR(loop->RealDeltaTime(), 300 + kFrame, 1e-4);
    EXPECT_FLOAT_EQ(loop->UnscaledDeltaTime(), kFrame);
    EXPECT_FLOAT_EQ(loop->DeltaTime(), 2 * kFrame);
    // Five frames in all: three before the pause, one during it and one after.
    EXPECT_NEAR(loop->RealtimeSinceStartup(), 300 + 5 * (1.0 / 60), 1e-6);
    EXPECT_EQ(loop->UtcNow(), kStart + 5 * nanoseconds(16'666'667) + 300s);
}

struct DelayCase {
    const char* name;
    TimeType clock;
    std::optional<std::uint64_t> frame;  // the frame the 1 s wait ends in
};

void PrintTo(const DelayCase& param, std::ostream* os) { *os << param.name; }

class LoopDelayTest : public LoopFixture, public ::testing::WithParamInterface<DelayCase> {};

// Frozen game time and a 10 s background pause after frame 2, as the game sees them.
TEST_P(LoopDelayTest, WaitsReadTheClockTheyAskFor) {
    auto& virtualClock = static_cast<VirtualClock&>(*clock);
    loop->SetTimeScale(0);
    std::optional<std::uint64_t> endedIn;
    // The coroutine reads endedIn through the closure, so both are declared before the task that
    // uses them.
    auto wait = [&]() -> Task<> {
        co_await task::Delay(1.0f, GetParam().clock);
        endedIn = loop->FrameCount();
    };
    Task<> task = wait();
    loop->Run(2);
    loop->SetPaused(true);
    virtualClock.AdvancePausedTime(10);
    loop->SetPaused(false);
    // Well past frame 60, so a wait that has not ended by now is one whose clock stands still.
    loop->Run(200);
    EXPECT_EQ(endedIn, GetParam().frame);
}

// One second takes 60 frames of unscaled time, which leaves the pause out. Real time has gained 10
// s by the frame after the pause, so that wait ends in frame 3. Scaled time is frozen, and its
// wait does not end within the run.
INSTANTIATE_TEST_SUITE_P(Clocks, LoopDelayTest,
                         ::testing::Values(DelayCase{"ScaledFrozen", TimeType::Scaled, std::nullopt},
                                           DelayCase{"UnscaledIgnoresScaleAndPause", TimeType::Unscaled, 60},
                                           DelayCase{"RealCountsThePause", TimeType::Real, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealClockLoopTest, ClockGoingBackwardsGivesZeroDeltas) {
    std::vector<double> readings{0, 1.0, 0.5, 0.6};
    std::size_t next = 0;
    double current = 0;
    // RealClock takes its monotonic and UTC readings as functions, so the test can make time run
    // backwards.
    auto clock = std::make_shared<RealClock>([&] { return nanoseconds(std::llround(current * 1e9)); },
                                             [] { return system_clock::time_point{}; });
    FrameLoop loop(FrameLoopOptions{clock});
    std::vector<float> deltas;
    std::vector<double> sinceStartup;
    for (next = 1; next < readings.size(); ++next) {
        current = readings[next];
        loop.RunFrame();
        deltas.push_back(loop.RealDeltaTime());
        EXPECT_EQ(loop.UnscaledDeltaTime(), loop.RealDeltaTime());
        sinceStartup.push_back(loop.RealtimeSinceStartup());
    }
    EXPECT_FLOAT_EQ(deltas[0], 1.0f);
    EXPECT_EQ(deltas[1], 0.0f);
    // Measured from the lower reading: 0.6 - 0.5. The step back itself counted as zero, and the
    // next delta starts from where the clock then stood.
    EXPECT_NEAR(deltas[2], 0.1f, 1e-6);
    // The sum of the deltas, 1.0 + 0 + 0.1, and not the clock's last reading of 0.6.
    EXPECT_NEAR(sinceStartup[2], 1.1, 1e-9) << "time since startup never runs backwards";
}

TEST_F(FrameLoopTest, FocusAndQuit) {
    std::vector<bool> focus;
    int quits = 0;
    auto focusSubscription = loop->OnApplicationFocus()->Subscribe([&](bool f) { focus.push_back(f); });
    auto quitSubscription = loop->OnApplicationQuit()->Subscribe([&](rx::Unit) { ++quits; });
    // The loop starts out focused, so this first call changes nothing and notifies nobody.
    loop->SetFocused(true);
    loop->SetFocused(false);
    loop->SetFocused(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));

    bool endOfQuitFrame = false;
    auto quitter = loop->AddHandler(Phase::Update, [&] {
        if (loop->FrameCount() == 3) loop->RequestQuit();
    });
    auto end = loop->AddHandler(Phase::Render, [&] { endOfQuitFrame = loop->IsQuitRequested(); });
    // The request comes in frame 3, so Run stops there and returns the frames it ran, not the ten
    // it was asked for.
    EXPECT_EQ(loop->Run(10), 3);
    EXPECT_TRUE(endOfQuitFrame) << "the frame that asked to quit completes";
    EXPECT_EQ(quits, 1);
    // Returns without a frame, since the quit is already requested, and the explicit notice after
    // it must not reach subscribers a second time.
    loop->RunUntilQuit();
    loop->NotifyQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(loop->FrameCount(), 3u);
}

TEST_F(FrameLoopTest, CurrentLoopAndSchedulerFollowTheGuards) {
    EXPECT_EQ(&FrameLoop::Current(), loop.get());
    // The guard installs the loop's task scheduler along with the loop, so tasks started under it
    // wait on that loop.
    EXPECT_EQ(&task::Scheduler::Current(), &loop->TaskScheduler());
    {
        FrameLoop inner(FrameLoopOptions{std::make_shared<VirtualClock>()});
        FrameLoop::CurrentGuard innerGuard(inner);
        EXPECT_EQ(&FrameLoop::Current(), &inner);
        EXPECT_EQ(&task::Scheduler::Current(), &inner.TaskScheduler());
    }
    EXPECT_EQ(&FrameLoop::Current(), loop.get());
    guard.reset();
    EXPECT_FALSE(FrameLoop::HasCurrent());
    EXPECT_THROW(FrameLoop::Current(), std::logic_error);
}

TEST_F(FrameLoopTest, SettingsRejectNonsense) {
    EXPECT_THROW(loop->SetTimeScale(-1), std::invalid_argument);
    // NaN compares false with everything, so a bare check for less than zero would let it through.
    EXPECT_THROW(loop->SetTimeScale(NAN), std::invalid_argument);
    EXPECT_THROW(loop->SetFixedDeltaTime(0), std::invalid_argument);
    EXPECT_THROW(loop->SetMaxFixedStepsPerFrame(0), std::invalid_argument);
    EXPECT_THROW(loop->AddHandler(Phase::Update, nullptr), std::invalid_argument);
    // The nested call throws inside the hook, so it ends up among the collected hook errors while
    // the outer frame completes.
    auto reentrant = loop->AddHandler(Phase::Update, [&] { loop->RunFrame(); });
    loop->RunFrame();
    EXPECT_EQ(errors.size(), 1u) << "a nested RunFrame is refused";
}

TEST_F(FrameLoopTest, DestroyingTheLoopEndsPendingWaitsAsCancelled) {
    auto wait = []() -> Task<> { co_await task::Delay(100.0f); };
    Task<> task = wait();
    // Two frames leave nearly the whole 100 s wait pending, so the task can end only through the
    // loop's destruction.
    loop->Run(2);
    guard.reset();
    loop.reset();
    EXPECT_TRUE(task.IsCanceled());
}

}  // namespace
}  // namespace engine::loop

namespace engine::loop {
namespace {

// Tweens made under the guard run on the loop's clocks: a scaled one stands still at time
// scale 0 while an unscaled one goes on.
TEST_F(FrameLoopTest, TweensAdvanceOnTheLoopsScaledAndUnscaledTime) {
    float scaled = 0;
    float unscaled = 0;
    tween::To([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f)
        ->SetEase(tween::Ease::Linear);
    // Passing true to SetUpdate puts this tween on unscaled time; otherwise the two are the same.
    // Linear easing makes the value equal to the seconds elapsed.
    tween::To([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 1.0f)
        ->SetEase(tween::Ease::Linear)
        .SetUpdate(true);
    EXPECT_EQ(&tween::TweenManager::Current(), &loop->Tweens());

    loop->SetTimeScale(0);
    loop->Run(30);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    // 30 frames are half a second, and the tolerance is a little over one frame.
    EXPECT_NEAR(unscaled, 0.5f, 0.02f);

    loop->SetTimeScale(1);
    loop->Run(40);
    // Scaled time has run for these 40 frames alone, while the unscaled tween has had 70 and so
    // has finished at exactly 1.
    EXPECT_NEAR(scaled, 40.0f / 60, 0.02f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

}  // namespace
}  // namespace engine::loop
