/*
 * Plays launches, pauses, returns and saves through the session tracking model on a clock moved by
 * hand, and checks the session number, the session start events and the stored start of the
 * timeout. SessionWorld joins the clock, a pause signal, a save signal and an AnalyticsWorld, and
 * Start builds the model over them. Stay runs frames, which move the clock and the countdown
 * together; Elapse moves just the clock. A return counts as a new session once 30 minutes away are
 * followed by a stay of 10 seconds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/rx/Subject.h"
#include "game/analytics/AnalyticsConfig.h"
#include "game/analytics/session/SessionTrackingModel.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace qf {
namespace {

using analytics_testing::AnalyticsWorld;
using analytics_testing::Parameter;
using engine::time::DateTimeOffset;

// A clock moved by hand; each tick reports its real delta, so real-time countdowns run while
// the scaled and unscaled deltas stay what the test says.
class ManualTime : public ITimeProvider {
  public:
    float DeltaTime() const override { return _last.DeltaTime; }
    float UnscaledDeltaTime() const override { return _last.UnscaledDeltaTime; }
    float RealtimeSinceStartup() const override { return _last.RealtimeSinceStartup; }
    DateTimeOffset UtcNow() const override { return Now; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _onUpdate; }

    // One frame of `realSeconds` with the game's time scale applied to the other deltas.
    void Tick(float realSeconds, float timeScale = 1.0f) {
        // The clock and the stored frame are updated before OnNext, so a subscriber that asks the
        // provider during the frame sees the same values as it receives.
        Now = Now.AddSeconds(realSeconds);
        _last.UtcNow = Now;
        // Stays free of the time scale: a tick of 0.1 at scale 0 gives a real delta of 0.1 and
        // zero for the other two.
        _last.RealDeltaTime = realSeconds;
        _last.UnscaledDeltaTime = realSeconds * timeScale;
        _last.DeltaTime = realSeconds * timeScale;
        _last.RealtimeSinceStartup += realSeconds;
        _onUpdate->OnNext(_last);
    }

    // A fixed start, so that results do not depend on the machine's clock. Tests also write to it
    // directly to jump in time without a frame.
    DateTimeOffset Now = DateTimeOffset::FromUnixTimeSeconds(1'735'689'600);

  private:
    TimeData _last;
    std::shared_ptr<engine::rx::Subject<TimeData>> _onUpdate =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

// The Unit streams share one subject, so a value sent on units would arrive as update, late
// update, quit, pause enter and pause exit at once. Pause and focus have subjects of their own,
// and the tests here drive pause alone.
class PauseDispatcher : public IDispatcher {
  public:
    engine::rx::Observable<engine::rx::Unit> OnUpdate() const override { return units; }
    engine::rx::Observable<engine::rx::Unit> OnLateUpdate() const override { return units; }
    engine::rx::Observable<bool> OnApplicationFocus() const override { return focus; }
    engine::rx::Observable<bool> OnApplicationPause() const override { return pause; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationQuit() const override { return units; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationPauseEnter() const override { return units; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationPauseExit() const override { return units; }

    std::shared_ptr<engine::rx::Subject<bool>> pause = std::make_shared<engine::rx::Subject<bool>>();
    std::shared_ptr<engine::rx::Subject<bool>> focus = std::make_shared<engine::rx::Subject<bool>>();
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> units =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

// Only the save signal; session tracking touches nothing else of the savegame service.
class SaveSignal : public ISavegameService {
  public:
    std::shared_ptr<qf::Savegame> Savegame() const override { return nullptr; }
    engine::rx::Observable<engine::rx::Unit> OnBeforeSave() const override { return beforeSave; }
    // Stores nothing; it just raises the signal, on which the model brings its timeout start up to
    // date while in session.
    void Save() override { beforeSave->OnNext({}); }
    bool Overwrite(const std::string&) override { return false; }
    std::string GetSavegameJsonString() const override { return ""; }
    std::shared_ptr<qf::Savegame> Load(
        const std::string&, const std::function<std::shared_ptr<qf::Savegame>()>& fallback) override {
        return fallback();
    }

    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> beforeSave =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

// A savegame context's session tracking over a hand-moved clock.
struct SessionWorld {
    // Runs before the members are destroyed, so tracking ends while the clock and the dispatcher
    // still exist. Some tests dispose earlier, and then this is a second Dispose on the same
    // object.
    ~SessionWorld() { disposer->Dispose(); }

    // The savegame context starting: the model is made and initialised, the player is there.
    void Start() {
        // Uses the persistence as it is now, so a test that replaces it must do so before Start.
        // The timer factory gets the same clock, which lets the ticks of Stay run the countdown.
        model = std::make_shared<SessionTrackingModel>(
            analytics.Make(), analytics.persistence, config, time, savegame, dispatcher, disposer,
            std::make_shared<CountdownTimerFactory>(time), analytics.backend->Analytics());
        model->Initialize();
    }
    // Real seconds in frames of a tenth of a second, at the given time scale.
    void Stay(double seconds, float timeScale = 1.0f) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 9.9 s gives 99 frames and 10 s gives 100.
        for (int frame = 0; frame < static_cast<int>(seconds * 10 + 0.5); ++frame)
            time->Tick(0.1f, timeScale);
    }
    void Pause() { dispatcher->pause->OnNext(true); }
    void Resume() { dispatcher->pause->OnNext(false); }
    // The wall clock moves on with no frame run, as while the app is paused or killed.
    void Elapse(double minutes) { time->Now = time->Now.AddMinutes(minutes); }
    // Resume comes after the clock has moved, so the model sees the whole absence at once.
    void AwayFor(double minutes) {
        Pause();
        Elapse(minutes);
        Resume();
    }
    int SessionStarts() const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& event : analytics.Events()) count += event["event"] == "custom_session_start";
        return count;
    }
    int SessionNumber() const { return analytics.persistence->SessionNumber()->Value(); }
    // Read from the savegame record itself, so it shows what a later launch would find there.
    DateTimeOffset TimeoutStart() const { return analytics.record->SessionTimeoutStartedUtc; }

    AnalyticsWorld analytics;
    // In order, the timeout in minutes and the minimum stay in seconds.
    std::shared_ptr<AnalyticsConfig> config =
        std::make_shared<AnalyticsConfig>(AnalyticsConfig::Fields{30.0f, 10.0f});
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    std::shared_ptr<SaveSignal> savegame = std::make_shared<SaveSignal>();
    std::shared_ptr<PauseDispatcher> dispatcher = std::make_shared<PauseDispatcher>();
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
    std::shared_ptr<SessionTrackingModel> model;
};

// A new record holds no earlier session, so the launch need not wait for the minimum stay: no tick
// runs before these checks.
TEST(SessionTrackingTest, TheFirstLaunchStartsSessionOneAtOnceAndTellsTheBackendItsTimeout) {
    SessionWorld world;
    world.Start();
    EXPECT_EQ(world.SessionNumber(), 1);
    ASSERT_EQ(world.SessionStarts(), 1);
    EXPECT_EQ(Parameter(world.analytics.Events()[0], "custom_session_number")["value"], 1);
    EXPECT_EQ(world.analytics.record->LastSessionNumber, 1);
    EXPECT_EQ(world.TimeoutStart(), world.time->Now);
    const auto timeout = world.analytics.backend->Calls().EntriesOf("Analytics.SetSessionTimeoutDuration");
    ASSERT_EQ(timeout.size(), 1u);
    // 30 minutes in milliseconds: 30 * 60 * 1000.
    EXPECT_EQ(timeout[0].Args["milliseconds"], 1'800'000);
}

// Both limits are inclusive: 30 minutes away and 10 seconds back are enough, while 29 minutes or
// 9.9 seconds are not. Session 1 comes from the launch, so an expected number of 2 means that the
// return was counted.
TEST(SessionTrackingTest, AReturnCountsAsANewSessionOnlyAfterTheTimeoutAndTheMinimumStay) {
    struct Case {
        const char* name;
        double awayMinutes;
        double staySeconds;
        int sessionNumber;
    };
    const Case cases[] = {
        {"29 minutes away", 29.0, 10.0, 1},
        {"30 minutes away", 30.0, 10.0, 2},
        {"40 minutes away", 40.0, 10.0, 2},
        {"40 minutes away, back for 9.9 s", 40.0, 9.9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionWorld world;
        world.Start();
        world.Stay(60);
        world.AwayFor(c.awayMinutes);
        // Taken at the moment of return, before the stay moves the clock.
        const auto returnedAt = world.time->Now;
        world.Stay(c.staySeconds);
        EXPECT_EQ(world.SessionNumber(), c.sessionNumber);
        EXPECT_EQ(world.SessionStarts(), c.sessionNumber);
        // After 9.9 s the countdown is still running, so the return is not complete and the check
        // does not apply.
        if (c.staySeconds >= 10.0) {
            // Counted or not, a completed return puts the player back in a session from now.
            EXPECT_EQ(world.TimeoutStart(), returnedAt.AddSeconds(10.0));
        }
    }
}

// The number has to be raised before the event is sent, because the metadata takes it from the
// persistence at that time; in the other order the event would carry 1.
TEST(SessionTrackingTest, TheNewSessionEventCarriesTheNewNumber) {
    SessionWorld world;
    world.Start();
    world.AwayFor(45);
    world.Stay(10);
    ASSERT_EQ(world.SessionStarts(), 2);
    EXPECT_EQ(Parameter(world.analytics.Events().back(), "custom_session_number")["value"], 2);
}

// Five seconds back are too few, so the second pause must keep the time of the first. Had it
// restarted the timeout, the last absence would be 1 minute and the number would stay 1.
TEST(SessionTrackingTest, AShortReturnNeitherCountsNorMovesTheTimeoutStartAtTheNextPause) {
    SessionWorld world;
    world.Start();
    world.Pause();
    const auto leftAt = world.TimeoutStart();
    world.Elapse(40);
    world.Resume();
    world.Stay(5);
    world.Pause();
    EXPECT_EQ(world.TimeoutStart(), leftAt);
    world.Elapse(1);
    world.Resume();
    world.Stay(10);
    // Away 41 minutes in all, counted from the real session's end.
    EXPECT_EQ(world.SessionNumber(), 2);
}

// At scale 0.1 a countdown on the scaled or unscaled delta would reach 1 of its 10 seconds, and at
// scale 0 it would not move. The real delta completes it in all three cases.
TEST(SessionTrackingTest, TheMinimumStayRunsOnRealTimeWhateverTheGameTimeScale) {
    for (float timeScale : {1.0f, 0.1f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        SessionWorld world;
        world.Start();
        world.AwayFor(31);
        world.Stay(10, timeScale);
        EXPECT_EQ(world.SessionNumber(), 2);
    }
}

// The pause stores the time and the clock then goes back two hours, so the stored start lies 120
// minutes ahead and the absence would be negative. The completed stay must bring the start back to
// the present; left ahead, it would hide the next two hours away.
TEST(SessionTrackingTest, AClockSetBackIsClampedToNowAndStartsNoSession) {
    SessionWorld world;
    world.Start();
    world.Pause();
    world.time->Now = world.time->Now.AddMinutes(-120);
    world.Resume();
    world.Stay(10);
    EXPECT_EQ(world.SessionNumber(), 1);
    EXPECT_EQ(world.TimeoutStart(), world.time->Now);
}

// Two worlds play one player before and after the kill, joined by the shared record. Counted from
// the save, the absence is 29 minutes and no session starts. Without the save the start would
// still be the launch, 2 minutes earlier, and 31 minutes would give session 2.
TEST(SessionTrackingTest, ASaveInSessionMovesTheTimeoutStartSoAnAppKillCountsFromTheLastSave) {
    SessionWorld world;
    world.Start();
    world.Stay(120);
    world.savegame->Save();
    const auto savedAt = world.time->Now;
    EXPECT_EQ(world.TimeoutStart(), savedAt);

    // Killed without a pause: a new savegame context on the same record 29 minutes after the save.
    world.disposer->Dispose();
    SessionWorld restarted;
    // Both are replaced before Start: TimeoutStart reads the record, while the model and the
    // service are given the persistence.
    restarted.analytics.record = world.analytics.record;
    restarted.analytics.persistence = std::make_shared<AnalyticsPersistence>(world.analytics.record);
    restarted.time->Now = savedAt.AddMinutes(29);
    restarted.Start();
    restarted.Stay(10);
    EXPECT_EQ(restarted.SessionNumber(), 1);

    restarted.Pause();
    restarted.savegame->Save();
    const auto pausedAt = restarted.TimeoutStart();
    restarted.Elapse(30);
    restarted.savegame->Save();
    // Out of session, a save leaves the timeout start alone.
    EXPECT_EQ(restarted.TimeoutStart(), pausedAt);
}

// The pause signal and the frames go on after Dispose. An hour away and 10 seconds back would
// otherwise give session 2, so the unchanged number shows that the model no longer reacts.
TEST(SessionTrackingTest, EndingTheContextStopsTracking) {
    SessionWorld world;
    world.Start();
    world.disposer->Dispose();
    world.AwayFor(60);
    world.Stay(10);
    EXPECT_EQ(world.SessionNumber(), 1);
}

}  // namespace
}  // namespace qf
