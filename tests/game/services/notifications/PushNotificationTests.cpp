/*
 * Tests the parts below the scheduler: the stored list of planned notifications, the choice of
 * texts, and the service that keeps the platform and that list in step. The storage tests compare
 * the raw preference text as well as the values read back, since that text has to stay readable
 * from one start to the next. The service tests run against the engine's real notification centre
 * with a hand-set clock and dispatcher. In them the service is made first and then driven by
 * Schedule, Cancel, a pause or the end of its scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/device/PreferenceStore.h"
#include "engine/time/LocalTimeZone.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/persistence/json/JsonConvert.h"
#include "game/services/notifications/AndroidPushNotificationConnection.h"
#include "game/services/notifications/PushNotificationConfig.h"
#include "game/services/notifications/PushNotificationFactory.h"
#include "game/services/notifications/PushNotificationService.h"
#include "game/services/notifications/PushNotificationStorage.h"
#include "tests/game/services/ServicesTestDoubles.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using engine::time::DateTimeOffset;
using engine::time::TimeSpan;
using qf::servicestesting::DeviceFolder;
using qf::servicestesting::ManualDispatcher;
using qf::servicestesting::ManualTime;
using qf::testing::RecordingLogger;

// The storage's own key, so the tests can read and plant the raw text behind its back.
constexpr const char* kKey = PushNotificationStorage::KNotificationCachePrefKey;

std::shared_ptr<PushNotificationConfig> Config() {
    PushNotificationConfig::Fields fields;
    fields.ChannelId = "quiet_floors_reminders";
    fields.ChannelName = "Reminders";
    fields.ChannelDescription = "Reminders to come back";
    fields.SmallIcon = "icon_small";
    // Three shapes of entry: one variant, where the result is certain, two variants, where either
    // may come, and an empty list. Inactive7d is left out on purpose as the type with no entry at
    // all.
    fields.PushNotifications = {
        {PushNotificationType::Inactive1d, {{"Day one", "Come back"}}},
        {PushNotificationType::LivesRefilled, {{"Full", "Lives are full"}, {"Ready", "Lives are ready"}}},
        {PushNotificationType::Inactive3d, {}},
    };
    return std::make_shared<PushNotificationConfig>(fields);
}

PushNotification Reminder(PushNotificationType type, const DateTimeOffset& at) {
    return PushNotification(type, "title", "text", at);
}

nlohmann::ordered_json StoredList() {
    // An absent key falls back to the text "null", which parses to a JSON null of size 0, where an
    // empty string would make parse throw.
    return nlohmann::ordered_json::parse(engine::device::PreferenceStore::Instance().GetString(kKey, "null"));
}

class PushNotificationStorageTest : public ::testing::Test {
  protected:
    DeviceFolder folder;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

TEST_F(PushNotificationStorageTest, RecordsAreFlushedAtOnceInTheStoredFormatAndReadBackAtTheNextStart) {
    engine::time::ScopedLocalTimeZone berlin("Europe/Berlin");
    if (!berlin.Applied()) GTEST_SKIP() << "no time-zone database";
    {
        // The inner block destroys this storage before the preferences are reopened, so nothing it
        // held in memory can help the later reads.
        PushNotificationStorage storage(logger);
        EXPECT_TRUE(storage.ScheduledNotifications().empty()) << "a fresh install";
        const auto december = DateTimeOffset::FromLocal(2026, 12, 25, 18, 30, 0);
        storage.RegisterNotification(Reminder(PushNotificationType::Inactive7d, december), "17");
        storage.RegisterNotification(Reminder(PushNotificationType::Inactive1d, december.AddDays(-6)), "18");
        storage.RegisterNotification(Reminder(PushNotificationType::Inactive3d, december.AddDays(-4)), "19");
        storage.RegisterNotification(Reminder(PushNotificationType::LivesRefilled, december.AddDays(-7)),
                                     "20");
    }
    folder.Reopen();  // the list reached the disk without any savegame save
    const auto list = StoredList();
    ASSERT_EQ(list.size(), 4u);
    // Looked up by type number, so the test does not depend on the order of the list. 110 is the
    // stored number of Inactive7d, the type registered above with id 17.
    const auto seven =
        std::find_if(list.begin(), list.end(), [](const auto& r) { return r["NotificationType"] == 110; });
    ASSERT_NE(seven, list.end());
    // Compared as text: field order, the id as a string and the +01:00 offset are all part of the
    // format. StoredList parses into ordered_json, which keeps the fields in the order they were
    // written.
    EXPECT_EQ(seven->dump(),
              R"({"NotificationId":"17","NotificationType":110,"FireTime":"2026-12-25T18:30:00+01:00"})");

    // A second storage built after the reopening, so its answers can come only from the stored
    // text.
    PushNotificationStorage next(logger);
    EXPECT_EQ(next.ScheduledNotifications().size(), 4u);
    EXPECT_EQ(next.GetCachedNotificationId(PushNotificationType::Inactive7d), "17");
    EXPECT_EQ(next.GetCachedNotificationFireTime(PushNotificationType::Inactive7d)->ToString(),
              "2026-12-25T18:30:00+01:00");
}

TEST_F(PushNotificationStorageTest, ATypeKeepsOnlyItsLatestRecordAndClearingNothingWritesNothing) {
    PushNotificationStorage storage(logger);
    // Nothing is recorded yet, so the key must stay absent. The fallback "unset" makes that
    // visible, because a needless write would have left a list there.
    storage.ClearNotification(PushNotificationType::Test);
    EXPECT_EQ(engine::device::PreferenceStore::Instance().GetString(kKey, "unset"), "unset");
    const DateTimeOffset at(2026, 1, 1, 18, 30, 0, TimeSpan::Zero);
    storage.RegisterNotification(Reminder(PushNotificationType::Test, at), "1");
    // The second record takes the place of the first, leaving a list of one that holds id 2.
    storage.RegisterNotification(Reminder(PushNotificationType::Test, at.AddDays(1)), "2");
    ASSERT_EQ(StoredList().size(), 1u);
    EXPECT_EQ(StoredList()[0]["NotificationId"], "2");
    storage.ClearNotification(PushNotificationType::Test);
    // Clearing the last record writes an empty list and does not remove the key. From then on the
    // id reads as an empty string and the fire time as no value.
    EXPECT_EQ(StoredList().dump(), "[]");
    EXPECT_EQ(storage.GetCachedNotificationId(PushNotificationType::Test), "");
    EXPECT_FALSE(storage.GetCachedNotificationFireTime(PushNotificationType::Test));
}

TEST_F(PushNotificationStorageTest, AStoredTextThatDoesNotParseIsReadAsEmptyWithAnError) {
    // One text per kind of damage: broken syntax, an object in place of the list, a numeric id,
    // the type number 7, and a time that is no date. A single bad field is enough to drop the
    // whole list.
    for (const char* text :
         {"{broken", R"({"NotificationId":"1"})",
          R"([{"NotificationId":1,"NotificationType":100,"FireTime":"2026-01-01T00:00:00+00:00"}])",
          R"([{"NotificationId":"1","NotificationType":7,"FireTime":"2026-01-01T00:00:00+00:00"}])",
          R"([{"NotificationId":"1","NotificationType":100,"FireTime":"soon"}])"}) {
        engine::device::PreferenceStore::Instance().SetString(kKey, text);
        // Cleared on each round, so the count of one belongs to this text alone.
        logger->Clear();
        PushNotificationStorage storage(logger);
        EXPECT_TRUE(storage.ScheduledNotifications().empty()) << text;
        EXPECT_EQ(logger->Errors().size(), 1u) << text;
    }
}

TEST(PushNotificationConfig, PicksAVariantOfTheTypeAndFailsForATypeWithoutTexts) {
    const auto config = Config();
    // The variant may differ from call to call, so the check repeats and accepts either title
    // without expecting both to turn up.
    for (int i = 0; i < 20; ++i) {
        const auto lives = config->GetNotificationContent(PushNotificationType::LivesRefilled);
        EXPECT_TRUE(lives.Title == "Full" || lives.Title == "Ready");
    }
    EXPECT_EQ(PushNotificationFactory(config).Create(PushNotificationType::Inactive1d, DateTimeOffset()).Text,
              "Come back");
    // An empty list of texts and a missing entry fail in the same way, so a caller has one
    // exception type to handle.
    EXPECT_THROW(config->GetNotificationContent(PushNotificationType::Inactive3d), std::out_of_range);
    EXPECT_THROW(config->GetNotificationContent(PushNotificationType::Inactive7d), std::out_of_range);
}

// The connection over the engine's notification centre, as the savegame context makes it.
class PushNotificationServiceTest : public ::testing::Test {
  protected:
    // By the time this returns, the channel from Config is registered with the centre. The scope
    // is the fixture's own, so a test can end the service's context by disposing it.
    std::shared_ptr<PushNotificationService> MakeService() {
        auto factory = std::make_shared<PushNotificationConnectionFactory>(Config(), scope);
        auto service =
            std::make_shared<PushNotificationService>(factory, storage, time, dispatcher, logger, scope);
        service->Initialize();
        return service;
    }
    // Asked for on each call and not kept in a member, since one test points the centre at another
    // folder midway.
    engine::device::LocalNotificationCentre& Platform() {
        return engine::device::LocalNotificationCentre::Instance();
    }

    DeviceFolder folder;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // Members are initialized in order of declaration, so the logger has to stay above this line.
    std::shared_ptr<PushNotificationStorage> storage = std::make_shared<PushNotificationStorage>(logger);
    std::shared_ptr<ManualTime> time =
        std::make_shared<ManualTime>(DateTimeOffset(2026, 3, 10, 12, 0, 0, TimeSpan::Zero));
    std::shared_ptr<ManualDispatcher> dispatcher = std::make_shared<ManualDispatcher>();
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
};

TEST_F(PushNotificationServiceTest, SchedulingATypeAgainCancelsItsEarlierNotificationFirst) {
    auto service = MakeService();
    ASSERT_EQ(Platform().Channels().size(), 1u);
    EXPECT_EQ(Platform().Channels()[0].Name, "Reminders");
    EXPECT_EQ(Platform().Channels()[0].Importance, 3);
    service->Schedule(Reminder(PushNotificationType::Inactive1d, time->Now.AddDays(1)));
    service->Schedule(Reminder(PushNotificationType::Inactive1d, time->Now.AddDays(2)));
    const auto pending = Platform().Pending();
    ASSERT_EQ(pending.size(), 1u);
    // The centre numbers the notifications 1 and 2 here. Only 2 is left, and the storage holds the
    // same number as text.
    EXPECT_EQ(pending.begin()->first, 2);
    EXPECT_EQ(pending.begin()->second.SmallIcon, "icon_small");
    EXPECT_EQ(storage->GetCachedNotificationId(PushNotificationType::Inactive1d), "2");
}

TEST_F(PushNotificationServiceTest, AFireTimeInThePastSchedulesNothingAndNowDoes) {
    auto service = MakeService();
    // The limit lies between these two calls: one second before now is dropped, exactly now is
    // accepted.
    service->Schedule(Reminder(PushNotificationType::Test, time->Now.AddSeconds(-1)));
    EXPECT_TRUE(Platform().Pending().empty());
    service->Schedule(Reminder(PushNotificationType::Test, time->Now));
    EXPECT_EQ(Platform().Pending().size(), 1u);
}

TEST_F(PushNotificationServiceTest, APlatformErrorIsReportedAndStoresNoRecord) {
    auto service = MakeService();
    // The switch comes after MakeService, because the service registers its channel at its start
    // and would otherwise register it in the new folder too.
    engine::device::LocalNotificationCentre::ConfigureInstance(folder.Path() / "other");  // no channel there
    // The failure is reported on the console and not through the logger, so the capture has to be
    // in place before Schedule runs.
    engine::device::ScopedConsoleCapture console;
    service->Schedule(Reminder(PushNotificationType::Test, time->Now.AddDays(1)));
    EXPECT_TRUE(
        console.Contains(engine::device::ConsoleKind::Error, {"Test notification failed", "channel"}));
    EXPECT_TRUE(storage->ScheduledNotifications().empty());
}

TEST_F(PushNotificationServiceTest, AStoredIdThatIsNoNumberIsStillClearedOnCancel) {
    auto service = MakeService();
    // An unrelated notification that must survive, showing that an id which cannot be turned into
    // a number does not cancel something else.
    const int kept =
        Platform().Schedule({"", "", "", "", "", time->Now.AddDays(1)}, "quiet_floors_reminders");
    // Written to the storage directly, since the service would record the centre's numeric id.
    // This text is the id that the dummy connection returns.
    storage->RegisterNotification(Reminder(PushNotificationType::Inactive3d, time->Now),
                                  "EditorNotificationId");
    service->Cancel(PushNotificationType::Inactive3d);
    EXPECT_EQ(storage->GetCachedNotificationId(PushNotificationType::Inactive3d), "");
    EXPECT_EQ(Platform().Pending().count(kept), 1u);
}

TEST_F(PushNotificationServiceTest, LeavingAndComingBackClearTheTray) {
    // No service exists yet to register the channel, and the centre refuses to schedule on an
    // unknown one.
    Platform().RegisterChannel({"quiet_floors_reminders", "Reminders", ""});
    Platform().Schedule({"Shown", "", "", "", "", time->Now}, "quiet_floors_reminders");
    Platform().DeliverDueAtLaunch(time->Now);
    ASSERT_EQ(Platform().Displayed().size(), 1u);
    auto service = MakeService();
    EXPECT_TRUE(Platform().Displayed().empty()) << "the service clears the tray once at its start";
    for (bool paused : {true, false}) {
        Platform().Schedule({"Again", "", "", "", "", time->Now}, "quiet_floors_reminders");
        Platform().DeliverDue(time->Now);
        // Confirms that there is something in the tray before the pause or the return, otherwise
        // the check after it would pass on an empty tray.
        ASSERT_EQ(Platform().Displayed().size(), 1u);
        dispatcher->SetPaused(paused);
        EXPECT_TRUE(Platform().Displayed().empty()) << paused;
    }
}

TEST_F(PushNotificationServiceTest, ReceivedNotificationsArePublishedUntilTheContextEnds) {
    auto service = MakeService();
    std::vector<PushNotificationIntent> received;
    auto subscription = service->NotificationReceived()->Subscribe(
        [&](const PushNotificationIntent& intent) { received.push_back(intent); });
    service->Schedule(PushNotification(PushNotificationType::Test, "Test Title", "Test Content",
                                       time->Now.AddSeconds(5), "open-shop"));
    // Delivery is driven by the time passed in, so the fixture's clock can stay where it is.
    Platform().DeliverDue(time->Now.AddSeconds(5));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(received[0].IsEmpty);
    EXPECT_EQ(received[0].Id, "1");
    EXPECT_EQ(received[0].Channel, "quiet_floors_reminders");
    EXPECT_EQ(received[0].Title, "Test Title");
    EXPECT_EQ(received[0].IntentData, "open-shop");

    // The subscriber is still attached at this point. What falls silent is the connection, whose
    // life is bound to the scope.
    scope->Dispose();
    Platform().Schedule({"Later", "", "", "", "", time->Now}, "quiet_floors_reminders");
    Platform().DeliverDue(time->Now.AddSeconds(6));
    EXPECT_EQ(received.size(), 1u) << "a disposed context's connection hears nothing more";
    // The callback writes to a local vector by reference, so the subscription is ended before the
    // test returns.
    subscription->Dispose();
}

TEST(PushNotificationConnection, TheLaunchIntentConvertsAndNoneIsTheEmptyIntent) {
    // A null pointer stands for a start without a notification and becomes an intent marked empty,
    // so callers test a flag and not a pointer.
    EXPECT_TRUE(AndroidPushNotificationConnection::Convert(nullptr).IsEmpty);
    const engine::device::NotificationIntent intent{42, "c", "t", "x", "d"};
    const auto converted = AndroidPushNotificationConnection::Convert(&intent);
    EXPECT_FALSE(converted.IsEmpty);
    EXPECT_EQ(converted.Id, "42");
    DummyPushNotificationConnection dummy;
    EXPECT_EQ(dummy.Schedule(Reminder(PushNotificationType::Test, DateTimeOffset())), "EditorNotificationId");
    EXPECT_TRUE(dummy.GetLastNotificationIntent().IsEmpty);
}

}  // namespace
}  // namespace qf
