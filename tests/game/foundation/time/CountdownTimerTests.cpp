/*
 * Drives countdown timers with ticks pushed by hand and checks what they publish and in which
 * order. The fixture builds its timers through CountdownTimerFactory on top of a scripted time
 * source and ties them to one Disposer. Record merges four observables into a single list of
 * strings, which makes the order between them testable. A typical test starts a timer, pushes
 * ticks, then compares that list or the current values. Record belongs after any step whose
 * notifications should stay out of the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/ICountdownTimer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/foundation/time/TimeData.h"

namespace qf {
namespace {

using ::testing::ElementsAre;

// Ticks are pushed by hand, so each delta kind can be told apart.
class ScriptedTimeProvider : public ITimeProvider {
  public:
    // The polled readings stay at zero, so a countdown under test can advance only through the
    // deltas pushed into OnUpdate.
    float DeltaTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    engine::time::DateTimeOffset UtcNow() const override { return {}; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _subject; }

    // The absolute fields of the tick stay empty or zero; only the three deltas carry information,
    // in the order scaled, unscaled, real.
    void Tick(float scaled, float unscaled, float real) {
        _subject->OnNext(TimeData{{}, 0.0f, scaled, unscaled, real});
    }
    void TickAll(float delta) { Tick(delta, delta, delta); }
    // Tells a subscription that is really gone from one that merely ignores its ticks.
    bool HasObservers() const { return _subject->HasObservers(); }

  private:
    std::shared_ptr<engine::rx::Subject<TimeData>> _subject =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

class CountdownTimerTest : public ::testing::Test {
  protected:
    std::shared_ptr<ICountdownTimer> Create(TimeType timeType) {
        return _factory.Create(timeType, _disposer);
    }

    // One line per notification, in the order they arrive. The replayed initial values are dropped.
    void Record(const std::shared_ptr<ICountdownTimer>& timer) {
        auto add = [this](const engine::rx::DisposablePtr& subscription) {
            _subscriptions.push_back(subscription);
        };
        add(timer->SecondsLeft()->Subscribe([this](double v) { _events.push_back("left " + Number(v)); }));
        add(timer->TimerProgress()->Subscribe(
            [this](float v) { _events.push_back("progress " + Number(v)); }));
        add(timer->IsRunning()->Subscribe([this](bool v) { _events.push_back(v ? "running" : "stopped"); }));
        add(timer->OnExpire()->Subscribe([this](engine::rx::Unit) { _events.push_back("expire"); }));
        _events.clear();
    }

    // %g drops trailing zeros and keeps six significant digits: 10.0 becomes "10" and 0.5 stays
    // "0.5", which keeps the expected strings short.
    static std::string Number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    std::shared_ptr<ScriptedTimeProvider> _time = std::make_shared<ScriptedTimeProvider>();
    std::shared_ptr<Disposer> _disposer = std::make_shared<Disposer>();
    // Initialised from _time, so it must stay declared below it: members are built in declaration
    // order.
    CountdownTimerFactory _factory{_time};
    std::vector<engine::rx::DisposablePtr> _subscriptions;
    std::vector<std::string> _events;
};

struct ImmediateExpiryCase {
    const char* name;
    double seconds;
    // Final progress as Number would print it. "0" also means that no progress notification is
    // expected.
    const char* progress;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ImmediateExpiryCase& c, std::ostream* out) { *out << c.name; }

class CountdownTimerImmediateExpiryTest : public CountdownTimerTest,
                                          public ::testing::WithParamInterface<ImmediateExpiryCase> {};

TEST_P(CountdownTimerImmediateExpiryTest, ExpiresWithinTheCall) {
    auto timer = Create(TimeType::Real);
    Record(timer);

    // No tick follows, so the whole sequence up to the expiry has to be emitted inside this call.
    timer->StartFromNow(GetParam().seconds);

    // A zero duration has no progress to show; a negative one counts as complete.
    const std::string progress = GetParam().progress;
    std::vector<std::string> expected{"running"};
    // Unchanged values are not published again. Progress already reads 0, so the zero case adds no
    // line; -5 moves it to 1 and adds "progress 1". Seconds left is 0 before and after, hence no
    // "left" line in either case.
    if (progress != "0") expected.push_back("progress " + progress);
    expected.insert(expected.end(), {"stopped", "expire"});
    EXPECT_EQ(_events, expected);
    EXPECT_EQ(timer->SecondsLeft()->Value(), 0.0);
    EXPECT_EQ(timer->TimerProgress()->Value(), progress == "0" ? 0.0f : 1.0f);
    EXPECT_FALSE(timer->IsRunning()->Value());
}

INSTANTIATE_TEST_SUITE_P(NonPositiveDurations, CountdownTimerImmediateExpiryTest,
                         ::testing::Values(ImmediateExpiryCase{"Zero", 0.0, "0"},
                                           ImmediateExpiryCase{"Negative", -5.0, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountdownTimerTest, ReachingTickPublishesFinalValuesBeforeStoppingAndExpiresLast) {
    auto timer = Create(TimeType::Real);
    timer->StartFromNow(1.0);
    EXPECT_EQ(timer->SecondsLeft()->Value(), 1.0);
    EXPECT_EQ(timer->TimerProgress()->Value(), 0.0f);
    Record(timer);

    _time->TickAll(0.5f);
    EXPECT_THAT(_events, ElementsAre("left 0.5", "progress 0.5"));
    _events.clear();

    // Overshoots on purpose: 0.5 + 0.75 = 1.25 of a 1 second run. The published values must stop
    // at 0 left and progress 1, not go on to -0.25 and 1.25.
    _time->TickAll(0.75f);
    EXPECT_THAT(_events, ElementsAre("left 0", "progress 1", "stopped", "expire"));

    _events.clear();
    _time->TickAll(1.0f);
    EXPECT_TRUE(_events.empty()) << "an expired countdown stays idle";
}

TEST_F(CountdownTimerTest, EachTimeTypeAdvancesByItsOwnDelta) {
    const struct {
        TimeType type;
        double secondsLeft;
    } cases[] = {{TimeType::Scaled, 9.0}, {TimeType::Unscaled, 8.0}, {TimeType::Real, 6.0}};
    for (const auto& c : cases) {
        auto timer = Create(c.type);
        timer->StartFromNow(10.0);
        // Three different deltas in one tick show which one the timer read: 10 - 1 = 9 for scaled,
        // 10 - 2 = 8 for unscaled, 10 - 4 = 6 for real.
        _time->Tick(1.0f, 2.0f, 4.0f);
        EXPECT_EQ(timer->SecondsLeft()->Value(), c.secondsLeft) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(timer->TimerProgress()->Value(), static_cast<float>((10.0 - c.secondsLeft) / 10.0));
    }
}

TEST_F(CountdownTimerTest, CancelEmitsNoExpiryAndALaterStartRunsCleanly) {
    auto timer = Create(TimeType::Real);
    timer->StartFromNow(10.0);
    _time->TickAll(4.0f);
    Record(timer);

    // Cancelling stops first and resets the values afterwards, the reverse of an expiry, where the
    // final values come before "stopped".
    timer->Cancel();
    EXPECT_THAT(_events, ElementsAre("stopped", "left 0", "progress 0"));

    // Longer than the cancelled run had left. Neither these 20 seconds nor the 4 before the cancel
    // may count against the 2 second run started next.
    _time->TickAll(20.0f);
    _events.clear();
    timer->StartFromNow(2.0);
    // No "progress" line here, because the cancel already brought progress back to 0.
    EXPECT_THAT(_events, ElementsAre("running", "left 2"));
    _time->TickAll(1.0f);
    EXPECT_EQ(timer->SecondsLeft()->Value(), 1.0) << "nothing of the cancelled run is carried over";
    _time->TickAll(1.0f);
    EXPECT_EQ(_events.back(), "expire");
}

TEST_F(CountdownTimerTest, PausedCountdownLosesTheTicksAndContinuesFromTheSameElapsedTime) {
    auto timer = Create(TimeType::Real);
    timer->StartFromNow(10.0);
    _time->TickAll(3.0f);

    timer->SetIsPaused(true);
    Record(timer);
    // Would expire the timer ten times over if paused ticks were counted. Pausing also leaves
    // IsRunning true, so a paused timer still reports itself as running.
    _time->TickAll(100.0f);
    EXPECT_TRUE(_events.empty());
    EXPECT_TRUE(timer->IsRunning()->Value());

    timer->SetIsPaused(false);
    _time->TickAll(2.0f);
    // 3 seconds before the pause plus 2 after it make 5 of 10; the 100 in between are lost, not
    // deferred.
    EXPECT_EQ(timer->SecondsLeft()->Value(), 5.0);
}

TEST_F(CountdownTimerTest, PauseSurvivesARestart) {
    auto timer = Create(TimeType::Real);
    // Paused before the start: StartFromNow does not clear the flag, so even a tick as long as the
    // whole run leaves all 5 seconds.
    timer->SetIsPaused(true);
    timer->StartFromNow(5.0);
    _time->TickAll(5.0f);
    EXPECT_TRUE(timer->IsPaused());
    EXPECT_EQ(timer->SecondsLeft()->Value(), 5.0);
}

TEST_F(CountdownTimerTest, RestartWhileRunningDropsTheOldRun) {
    auto timer = Create(TimeType::Real);
    timer->StartFromNow(2.0);
    _time->TickAll(1.5f);
    Record(timer);

    timer->StartFromNow(10.0);
    EXPECT_THAT(_events, ElementsAre("left 10", "progress 0")) << "IsRunning stays true and emits nothing";
    _time->TickAll(1.0f);
    // Counts only the tick after the restart. Carrying over the 1.5 seconds of the old run would
    // give 7.5.
    EXPECT_EQ(timer->SecondsLeft()->Value(), 9.0);
    EXPECT_TRUE(timer->IsRunning()->Value());
}

TEST_F(CountdownTimerTest, EndOfScopeStopsTheTicks) {
    auto timer = Create(TimeType::Real);
    timer->StartFromNow(10.0);
    // Ending the scope detaches the timer but neither cancels nor expires it, so its last
    // published values stay: still running, 10 seconds left despite a 20 second tick.
    _disposer->Dispose();

    _time->TickAll(20.0f);
    EXPECT_TRUE(timer->IsRunning()->Value());
    EXPECT_EQ(timer->SecondsLeft()->Value(), 10.0);
    EXPECT_FALSE(_time->HasObservers());
}

TEST_F(CountdownTimerTest, CountdownReleasedBeforeItsScopeIsNoLongerTicked) {
    auto timer = Create(TimeType::Real);
    timer->StartFromNow(10.0);
    // The scope is still open here, so being registered with it must not keep the timer
    // subscribed. The check follows a tick, so the subscription may end at the reset or during
    // that tick.
    timer.reset();

    // Under ASan a tick reaching the freed countdown fails here.
    _time->TickAll(1.0f);
    EXPECT_FALSE(_time->HasObservers());
}

TEST_F(CountdownTimerTest, UnknownTimeTypeFailsOnTheFirstRunningTick) {
    // Creation accepts the unknown value; the failure appears only when a running countdown asks
    // the tick for its delta.
    auto timer = Create(static_cast<TimeType>(7));
    EXPECT_NO_THROW(_time->TickAll(1.0f)) << "an idle countdown does not read its delta";

    timer->StartFromNow(10.0);
    // A try block rather than EXPECT_THROW, because the message is checked too. The exception
    // travels out through the subject to the caller of the tick.
    try {
        _time->TickAll(1.0f);
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "timeType");
    }
}

TEST(TimeDataTest, GetDeltaTimePicksTheFieldOfEachType) {
    // 100 sits in a field that is not a delta, so returning it by mistake would match none of the
    // expectations.
    const TimeData data{{}, 100.0f, 1.0f, 2.0f, 3.0f};
    EXPECT_EQ(data.GetDeltaTime(TimeType::Scaled), 1.0f);
    EXPECT_EQ(data.GetDeltaTime(TimeType::Unscaled), 2.0f);
    EXPECT_EQ(data.GetDeltaTime(TimeType::Real), 3.0f);
    EXPECT_THROW(data.GetDeltaTime(static_cast<TimeType>(-1)), std::out_of_range);
}

}  // namespace
}  // namespace qf
