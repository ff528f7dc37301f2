/*
 * Drives the notification scheduler through its whole chain and checks which reminders wait in the
 * engine's notification centre after the player leaves. Build wires the scheduler to a service,
 * and the service to a platform connection and a storage, with one clock, one dispatcher and one
 * scope shared between them. A test sets the clock and the lives, calls Build, sends a pause or a
 * quit through the dispatcher, then reads the centre or the storage. The scheduler writes to its
 * own logger, so its errors are counted apart from those of the service and the storage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/LocalNotifications.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/time/LocalTimeZone.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/services/notifications/AndroidPushNotificationConnection.h"
#include "game/services/notifications/PushNotificationConfig.h"
#include "game/services/notifications/PushNotificationFactory.h"
#include "game/services/notifications/PushNotificationScheduler.h"
#include "game/services/notifications/PushNotificationService.h"
#include "game/services/notifications/PushNotificationStorage.h"
#include "tests/game/services/ServicesTestDoubles.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using engine::time::DateTimeOffset;
using qf::servicestesting::DeviceFolder;
using qf::servicestesting::ManualDispatcher;
using qf::servicestesting::ManualTime;
using qf::testing::RecordingLogger;

// Lives as the scheduler asks about them.
class FixedLives : public IEnergyModel {
  public:
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToRefill() const override { return _seconds; }
    engine::rx::ReadOnlyReactiveProperty<int> CurrentAmount() const override { return _amount; }
    int MaxEnergy() const override { return 5; }
    bool HasEnergy() const override { return true; }
    int LevelEnergyCost() const override { return 1; }
    void RemoveEnergy(int) override {}
    void AddEnergy(int, bool) override {}
    bool GetEnergyFull() const override { return Full; }
    long long GetSecondsLeftToFullRefill() const override { return SecondsToFull; }

    // Set these two together to stand for missing lives: CurrentAmount stays at 5 and
    // SecondsLeftToRefill at 0 whatever they say.
    bool Full = true;
    long long SecondsToFull = 0;

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<double>> _seconds =
        std::make_shared<engine::rx::ReactiveProperty<double>>(0.0);
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _amount =
        std::make_shared<engine::rx::ReactiveProperty<int>>(5);
};

std::shared_ptr<PushNotificationConfig> Config(bool withLivesText = true) {
    PushNotificationConfig::Fields fields;
    fields.ChannelId = "reminders";
    for (auto type : {PushNotificationType::Inactive1d, PushNotificationType::Inactive3d,
                      PushNotificationType::Inactive7d, PushNotificationType::LivesRefilled}) {
        // Leaves the type out of the config altogether, so asking for its text fails while the
        // three inactivity types keep theirs.
        if (type == PushNotificationType::LivesRefilled && !withLivesText) continue;
        // The title is the type's own name and there is a single variant, so a pending
        // notification can be traced back to its type by title.
        fields.PushNotifications.push_back({type, {{ToString(type), "text"}}});
    }
    return std::make_shared<PushNotificationConfig>(fields);
}

class PushNotificationSchedulerTest : public ::testing::Test {
  protected:
    // The service is initialized before the scheduler because the scheduler plans through it. Both
    // get the same dispatcher, so one SetPaused call reaches the two of them.
    void Build(std::shared_ptr<PushNotificationConfig> config) {
        auto factory = std::make_shared<PushNotificationConnectionFactory>(config, scope);
        storage = std::make_shared<PushNotificationStorage>(logger);
        service =
            std::make_shared<PushNotificationService>(factory, storage, time, dispatcher, logger, scope);
        service->Initialize();
        scheduler = std::make_shared<PushNotificationScheduler>(
            service, std::make_shared<PushNotificationFactory>(config), time, dispatcher, lives, scope,
            schedulerLogger);
        scheduler->Initialize();
    }
    // Each pending notification's local fire time by its title.
    std::map<std::string, std::string> Pending() const {
        // Two pending notifications of one type would share a title and collapse into one entry
        // here, so a test that looks for duplicates has to ask the centre itself.
        std::map<std::string, std::string> pending;
        for (const auto& [id, notification] : engine::device::LocalNotificationCentre::Instance().Pending())
            pending[notification.Title] = notification.FireTime.ToLocalTime().ToString();
        return pending;
    }

    // Declared first, so it is constructed before the storage and the service and destroyed after
    // them.
    DeviceFolder folder;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingLogger> schedulerLogger = std::make_shared<RecordingLogger>();
    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>(DateTimeOffset());
    std::shared_ptr<ManualDispatcher> dispatcher = std::make_shared<ManualDispatcher>();
    std::shared_ptr<FixedLives> lives = std::make_shared<FixedLives>();
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
    std::shared_ptr<PushNotificationStorage> storage;
    std::shared_ptr<PushNotificationService> service;
    std::shared_ptr<PushNotificationScheduler> scheduler;
};

TEST_F(PushNotificationSchedulerTest, LeavingLateInTheEveningPlansTheEveningsOfTheFirstThirdAndSeventhDay) {
    engine::time::ScopedLocalTimeZone berlin("Europe/Berlin");
    // The expected offsets hold only under Berlin's rules, so the test is skipped, not failed,
    // where those cannot be applied.
    if (!berlin.Applied()) GTEST_SKIP() << "no time-zone database";
    // One minute before midnight shows that days are counted on the calendar: 10 + 1 gives 11
    // March at 18:30, only 18 hours and 31 minutes away.
    time->Now = DateTimeOffset::FromLocal(2026, 3, 10, 23, 59, 0);
    Build(Config());
    dispatcher->SetPaused(true);
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 3u) << "full lives: no lives reminder";
    EXPECT_EQ(pending.at("Inactive1d"), "2026-03-11T18:30:00+01:00");
    EXPECT_EQ(pending.at("Inactive3d"), "2026-03-13T18:30:00+01:00");
    EXPECT_EQ(pending.at("Inactive7d"), "2026-03-17T18:30:00+01:00");
    // Across the change to summer time on 29 March the evening stays at 18:30 local time.
    time->Now = DateTimeOffset::FromLocal(2026, 3, 27, 12, 0, 0);
    // A quit plans the reminders just as a pause does. Adding seven times 24 hours to 27 March
    // 18:30 +01:00 would give 19:30 +02:00, so the days have to be added to the local date.
    dispatcher->Quit->OnNext({});
    EXPECT_EQ(Pending().at("Inactive7d"), "2026-04-03T18:30:00+02:00");
    // Three records and not six: the quit replaced what the pause had planned.
    EXPECT_EQ(storage->ScheduledNotifications().size(), 3u);
}

TEST_F(PushNotificationSchedulerTest, LeavingTwiceReplacesEachPendingReminder) {
    time->Now = DateTimeOffset(2026, 3, 10, 12, 0, 0, engine::time::TimeSpan::Zero);
    Build(Config());
    dispatcher->SetPaused(true);
    // A copy taken before the second pause, which overwrites the stored ids.
    const auto first = storage->ScheduledNotifications();
    dispatcher->SetPaused(false);
    dispatcher->SetPaused(true);
    // Read straight from the centre, where entries are keyed by id, so leftovers from the first
    // pause would show up as more than three.
    const auto pending = engine::device::LocalNotificationCentre::Instance().Pending();
    ASSERT_EQ(pending.size(), 3u);
    for (const auto& [type, record] : first)
        EXPECT_EQ(pending.count(std::stoi(record.NotificationId)), 0u) << "the earlier id was cancelled";
}

TEST_F(PushNotificationSchedulerTest, MissingLivesPlanTheLivesReminderAtTheFullRefill) {
    time->Now = DateTimeOffset(2026, 3, 10, 12, 0, 0, engine::time::TimeSpan::Zero);
    lives->Full = false;
    lives->SecondsToFull = 40 * 60;  // 3 of 5 lives, 10 minutes to the next at a 30-minute step
    Build(Config());
    dispatcher->SetPaused(true);
    // ASSERT and not EXPECT, because the next check dereferences the optional.
    ASSERT_TRUE(storage->GetCachedNotificationFireTime(PushNotificationType::LivesRefilled));
    EXPECT_EQ(*storage->GetCachedNotificationFireTime(PushNotificationType::LivesRefilled),
              time->Now.AddMinutes(40));

    // Full again at the next pause: the earlier reminder stays pending.
    lives->Full = true;
    // A cancelled reminder would leave an empty id and a newly planned one a different id, so an
    // unchanged id rules out both.
    const auto id = storage->GetCachedNotificationId(PushNotificationType::LivesRefilled);
    dispatcher->SetPaused(true);
    EXPECT_EQ(storage->GetCachedNotificationId(PushNotificationType::LivesRefilled), id);
}

TEST_F(PushNotificationSchedulerTest, ATypeWithoutTextsIsSkippedWithAnErrorAndTheOthersArePlanned) {
    time->Now = DateTimeOffset(2026, 3, 10, 12, 0, 0, engine::time::TimeSpan::Zero);
    // Lives have to be missing here, otherwise no lives reminder is attempted and there is no
    // error to see.
    lives->Full = false;
    lives->SecondsToFull = 60;
    Build(Config(false));
    dispatcher->SetPaused(true);
    EXPECT_EQ(storage->ScheduledNotifications().size(), 3u);
    ASSERT_EQ(schedulerLogger->Errors().size(), 1u);
    EXPECT_EQ(schedulerLogger->Errors()[0], "No notification is scheduled for LivesRefilled");
}

TEST_F(PushNotificationSchedulerTest, NothingIsPlannedOnceTheSavegameContextEnded) {
    time->Now = DateTimeOffset(2026, 3, 10, 12, 0, 0, engine::time::TimeSpan::Zero);
    Build(Config());
    // Disposing after Build means the scheduler was already listening, so the test shows that the
    // end of the scope stops it.
    scope->Dispose();
    dispatcher->SetPaused(true);
    EXPECT_TRUE(engine::device::LocalNotificationCentre::Instance().Pending().empty());
}

}  // namespace
}  // namespace qf
