/*
 * Checks when the game saves by itself and how play time is collected, with a fake clock that
 * moves only when a test ticks it. The scheduler is tested against a service that merely counts
 * saves, driven by ticks, by dispatcher events and by disposing its scope. The metadata updater
 * runs on a record owned by the test, and its subscription likewise ends with the disposer. Tick
 * takes the unscaled time first and the scaled game time second, and the two classes each depend
 * on a different one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/persistence/savegame/SavegameMetadataUpdater.h"
#include "game/persistence/savegame/SavegameSaveScheduler.h"
#include "tests/game/persistence/SavegameTestSupport.h"

namespace qf::persistence_testing {
namespace {

using engine::time::DateTimeOffset;
using engine::time::TimeSpan;

// Counts calls to Save and does nothing else. Savegame() returns null, so a scheduler that touched
// the savegame itself would fail here.
class CountingSavegameService : public ISavegameService {
  public:
    std::shared_ptr<qf::Savegame> Savegame() const override { return nullptr; }
    engine::rx::Observable<engine::rx::Unit> OnBeforeSave() const override { return _onBeforeSave; }
    void Save() override { ++saves; }
    bool Overwrite(const std::string&) override { return false; }
    std::string GetSavegameJsonString() const override { return {}; }
    std::shared_ptr<qf::Savegame> Load(
        const std::string&, const std::function<std::shared_ptr<qf::Savegame>()>& fallback) override {
        return fallback();
    }

    int saves = 0;

  private:
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _onBeforeSave =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

class SavegameSaveSchedulerTest : public ::testing::Test {
  protected:
    // Only builds the scheduler. Each test calls Initialize itself, because that already performs
    // the first save.
    SavegameSaveSchedulerTest() {
        scheduler = std::make_shared<SavegameSaveScheduler>(service, dispatcher, disposer,
                                                            std::make_shared<CountdownTimerFactory>(time));
    }

    // Whole seconds of unscaled time, one frame per second, with the game itself paused.
    void Advance(int seconds) {
        for (int i = 0; i < seconds; ++i) time->Tick(1.0f, 0.0f);
    }

    std::shared_ptr<FakeTimeProvider> time =
        std::make_shared<FakeTimeProvider>(SavegameEnvironment::StartTime());
    std::shared_ptr<FakeDispatcher> dispatcher = std::make_shared<FakeDispatcher>();
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
    std::shared_ptr<CountingSavegameService> service = std::make_shared<CountingSavegameService>();
    std::shared_ptr<SavegameSaveScheduler> scheduler;
};

// Saves fall at 0, 60 and 120 seconds. The check at 59 seconds makes sure that the timer does not
// fire early.
TEST_F(SavegameSaveSchedulerTest, SavesAtStartAndEverySixtySecondsOfUnscaledTime) {
    scheduler->Initialize();
    EXPECT_EQ(service->saves, 1);
    Advance(59);
    EXPECT_EQ(service->saves, 1);
    Advance(1);
    EXPECT_EQ(service->saves, 2);
    Advance(60);
    EXPECT_EQ(service->saves, 3);
}

// Two minutes of game time pass in which no real time is counted, so only the save from Initialize
// remains.
TEST_F(SavegameSaveSchedulerTest, ScaledTimeAloneNeverTriggersASave) {
    scheduler->Initialize();
    for (int i = 0; i < 120; ++i) time->Tick(0.0f, 1.0f);
    EXPECT_EQ(service->saves, 1);
}

TEST_F(SavegameSaveSchedulerTest, PauseAndQuitSaveAndRestartTheTimer) {
    // Holds a pointer to the dispatcher member to fire, which lets pause and quit run through the
    // same steps.
    struct Trigger {
        const char* name;
        std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> FakeDispatcher::*subject;
    };
    for (const Trigger& trigger :
         {Trigger{"pause", &FakeDispatcher::pauseEnter}, Trigger{"quit", &FakeDispatcher::quit}}) {
        SCOPED_TRACE(trigger.name);
        // Each trigger has its own service, dispatcher and disposer, so the counts start at zero;
        // only the clock is shared.
        auto localDisposer = std::make_shared<Disposer>();
        auto localService = std::make_shared<CountingSavegameService>();
        auto localDispatcher = std::make_shared<FakeDispatcher>();
        SavegameSaveScheduler localScheduler(localService, localDispatcher, localDisposer,
                                             std::make_shared<CountdownTimerFactory>(time));
        localScheduler.Initialize();
        Advance(30);
        ((*localDispatcher).*(trigger.subject))->OnNext({});
        // One save at the start and one from the trigger at 30 seconds. Had the timer kept
        // running, the next one would come 30 seconds later, within the 59 that follow.
        EXPECT_EQ(localService->saves, 2);
        Advance(59);
        EXPECT_EQ(localService->saves, 2) << "the timer restarted at the trigger";
        Advance(1);
        EXPECT_EQ(localService->saves, 3);
        // Ends the subscriptions before localScheduler goes out of scope, since the shared clock
        // goes on ticking in the next round.
        localDisposer->Dispose();
    }
}

// The timer had 10 seconds left when the game resumed. It starts again at 60, so 59 more seconds
// bring no save and the next one does.
TEST_F(SavegameSaveSchedulerTest, ResumeRestartsTheTimerWithoutSaving) {
    scheduler->Initialize();
    Advance(50);
    dispatcher->pauseExit->OnNext({});
    EXPECT_EQ(service->saves, 1);
    Advance(59);
    EXPECT_EQ(service->saves, 1);
    Advance(1);
    EXPECT_EQ(service->saves, 2);
}

// The three saves are the one at the start, the direct one at 30 seconds and the scheduled one at
// 60, which the direct save did not postpone.
TEST_F(SavegameSaveSchedulerTest, OtherSavesDoNotMoveTheSchedule) {
    scheduler->Initialize();
    Advance(30);
    service->Save();
    Advance(30);
    EXPECT_EQ(service->saves, 3);
}

// Disposing the scope makes one last save. After that neither time nor pause nor quit may reach
// the service.
TEST_F(SavegameSaveSchedulerTest, EndOfTheRootScopeSavesOnceAndStopsTheSchedule) {
    scheduler->Initialize();
    disposer->Dispose();
    EXPECT_EQ(service->saves, 2);
    Advance(120);
    dispatcher->pauseEnter->OnNext({});
    dispatcher->quit->OnNext({});
    EXPECT_EQ(service->saves, 2);
}

class SavegameMetadataUpdaterTest : public ::testing::Test {
  protected:
    SavegameEnvironment environment;
    std::shared_ptr<SavegameMetadata> metadata = std::make_shared<SavegameMetadata>();
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
};

TEST_F(SavegameMetadataUpdaterTest, StampsTheDeviceAndFollowsEveryFrame) {
    metadata->DeviceId = "another device";
    metadata->TotalPlayTime = TimeSpan::FromSeconds(10);
    SavegameMetadataUpdater updater(metadata, environment.timeProvider, disposer);
    updater.Initialize();
    EXPECT_EQ(metadata->DeviceId, TestDeviceId);

    environment.timeProvider->Tick(0.016667f, 0.016667f);
    // The 10 seconds already in the record are kept, and the 16.667 ms frame adds 17 ms.
    EXPECT_EQ(metadata->TotalPlayTime, TimeSpan::FromMilliseconds(10'017));
    EXPECT_EQ(metadata->UpdatedUtc, environment.timeProvider->UtcNow());

    // Half a second of real time passes with no game time. UpdatedUtc follows the clock all the
    // same, while the play time follows the game.
    environment.timeProvider->Tick(0.5f, 0.0f);
    EXPECT_EQ(metadata->TotalPlayTime, TimeSpan::FromMilliseconds(10'017)) << "a paused frame adds nothing";
    EXPECT_EQ(metadata->UpdatedUtc, environment.timeProvider->UtcNow());

    disposer->Dispose();
    const auto updatedBefore = metadata->UpdatedUtc;
    environment.timeProvider->Tick(1.0f, 1.0f);
    EXPECT_EQ(metadata->UpdatedUtc, updatedBefore);
    EXPECT_EQ(metadata->TotalPlayTime, TimeSpan::FromMilliseconds(10'017));
}

TEST(SavegameMetadataPlayTimeTest, FramesCountInWholeMillisecondsRoundedToNearest) {
    struct Case {
        float deltaTime;
        std::int64_t milliseconds;
    };
    // Rounding goes to the nearest millisecond: 16.6 gives 17, 16.4 gives 16, and 0.4 is lost
    // entirely. Negative and NaN frames count as zero, so play time never shrinks, and NaN never
    // reaches a conversion to an integer, which would be undefined.
    for (const Case& c : {Case{0.016667f, 17}, Case{0.0166f, 17}, Case{0.0164f, 16}, Case{0.0334f, 33},
                          Case{1.0f, 1000}, Case{0.0f, 0}, Case{0.0004f, 0}, Case{-0.02f, 0}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.deltaTime);
        EXPECT_EQ(SavegameMetadataUpdater::FramePlayTime(c.deltaTime),
                  TimeSpan::FromTicks(c.milliseconds * TimeSpan::TicksPerMillisecond));
    }
}

TEST_F(SavegameMetadataUpdaterTest, AnAbsurdLoadedPlayTimeSaturatesInsteadOfThrowing) {
    // One tick below the maximum, so adding a whole second would overflow. The sum has to stop at
    // MaxValue, because an exception here would come up in the middle of a frame.
    metadata->TotalPlayTime = TimeSpan::MaxValue - TimeSpan::FromTicks(1);
    SavegameMetadataUpdater updater(metadata, environment.timeProvider, disposer);
    updater.Initialize();
    EXPECT_NO_THROW(environment.timeProvider->Tick(1.0f, 1.0f));
    EXPECT_EQ(metadata->TotalPlayTime, TimeSpan::MaxValue);
}

}  // namespace
}  // namespace qf::persistence_testing
