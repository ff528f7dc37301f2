/*
 * Checks scheduled notifications and vibration requests without a real device or clock. A
 * LocalNotificationCentre keeps its channels, schedule and id counter in a file in its folder, so
 * a second centre on the same folder plays the part of a restart. Tests pass the current time to
 * DeliverDue or DeliverDueAtLaunch and watch toasts, listeners and LastIntent. The toast handler
 * and the vibrator journal are static and hold references to test objects, so they are removed
 * before those objects go.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/Vibrator.h"
#include "tests/engine/device/TempFolder.h"

namespace engine::device {
namespace {

using time::DateTimeOffset;
using time::TimeSpan;

const DateTimeOffset kNoon(2026, 3, 10, 12, 0, 0, TimeSpan::Zero);

// Importance is not given, so the value 3 read back in the cancel test is the default.
NotificationChannel Channel() { return NotificationChannel{"reminders", "Reminders", "Come back"}; }

// Every text derives from the title, so "soon" yields "soon text" and "soon data" and a result
// shows which notification it came from.
LocalNotification At(const DateTimeOffset& fireTime, const std::string& title) {
    LocalNotification notification;
    notification.Title = title;
    notification.Text = title + " text";
    notification.IntentData = title + " data";
    notification.FireTime = fireTime;
    return notification;
}

class LocalNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LocalNotificationCentre::SetToastHandler(
            [this](const NotificationIntent& intent) { toasts.push_back(intent.Title); });
    }
    // The handler captures this, so it has to be taken out before the fixture is destroyed.
    void TearDown() override { LocalNotificationCentre::SetToastHandler({}); }

    testing::TempFolder folder;
    std::vector<std::string> toasts;
};

TEST_F(LocalNotificationsTest, WhatFellDueWhileClosedShowsAtTheNextStartAndOpensTheGame) {
    {
        // This centre is gone at the end of the block, so the next one can know the schedule only
        // from the file.
        LocalNotificationCentre centre(folder.Path());
        centre.RegisterChannel(Channel());
        EXPECT_EQ(centre.Schedule(At(kNoon + TimeSpan::FromHours(1), "soon"), "reminders"), 1);
        EXPECT_EQ(centre.Schedule(At(kNoon + TimeSpan::FromHours(2), "later"), "reminders"), 2);
        EXPECT_EQ(centre.Schedule(At(kNoon + TimeSpan::FromDays(3), "days"), "reminders"), 3);
    }
    ScopedConsoleCapture console;
    LocalNotificationCentre next(folder.Path());
    // At 17:00 the ones for 13:00 and 14:00 are due and the one three days on is not.
    const auto shown = next.DeliverDueAtLaunch(kNoon + TimeSpan::FromHours(5));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(toasts, (std::vector<std::string>{"soon", "later"}));
    EXPECT_TRUE(console.Contains(ConsoleKind::Info, {"Notification 1 on reminders", "soon - soon text"}));
    ASSERT_TRUE(next.LastIntent());
    // With several shown at launch, the last one counts as what opened the game: id 2, "later".
    EXPECT_EQ(next.LastIntent()->Id, 2);
    EXPECT_EQ(next.LastIntent()->IntentData, "later data");
    EXPECT_EQ(next.Displayed().size(), 2u);
    EXPECT_EQ(next.Pending().size(), 1u) << "the three-day one still waits";

    // Ids keep counting across starts, so an id stored before a restart never names a new one.
    EXPECT_EQ(next.Schedule(At(kNoon + TimeSpan::FromDays(1), "new"), "reminders"), 4);
    next.CancelAllDisplayed();
    // A third centre reads the folder again, which shows that the cancellation was stored and not
    // only applied in memory.
    EXPECT_TRUE(LocalNotificationCentre(folder.Path()).Displayed().empty());
}

TEST_F(LocalNotificationsTest, CancelRemovesOnlyThatIdAndSurvivesARestart) {
    LocalNotificationCentre centre(folder.Path());
    centre.RegisterChannel(Channel());
    const int first = centre.Schedule(At(kNoon, "a"), "reminders");
    const int second = centre.Schedule(At(kNoon, "b"), "reminders");
    centre.Cancel(first);
    // Cancelling an id that was never given out does nothing.
    centre.Cancel(999);
    // The first centre is still alive, so changes must reach the file as they are made and not on
    // destruction.
    LocalNotificationCentre reread(folder.Path());
    ASSERT_EQ(reread.Pending().size(), 1u);
    EXPECT_EQ(reread.Pending().begin()->first, second);
    EXPECT_EQ(reread.Channels().size(), 1u);
    EXPECT_EQ(reread.Channels()[0].Importance, 3);
}

TEST_F(LocalNotificationsTest, WhileRunningDueNotificationsReachTheListenersOnce) {
    LocalNotificationCentre centre(folder.Path());
    centre.RegisterChannel(Channel());
    centre.Schedule(At(kNoon + TimeSpan::FromSeconds(5), "test"), "reminders");
    std::vector<int> received;
    auto listener =
        centre.AddReceivedListener([&](const NotificationIntent& intent) { received.push_back(intent.Id); });
    EXPECT_TRUE(centre.DeliverDue(kNoon).empty());
    // A notification is due at exactly its fire time. One second later it is no longer pending, so
    // it is not delivered twice.
    EXPECT_EQ(centre.DeliverDue(kNoon + TimeSpan::FromSeconds(5)).size(), 1u);
    EXPECT_TRUE(centre.DeliverDue(kNoon + TimeSpan::FromSeconds(6)).empty());
    EXPECT_EQ(received, std::vector<int>{1});
    EXPECT_FALSE(centre.LastIntent()) << "a notification shown while playing did not open the game";
    // After Dispose the "again" notification is still delivered, but received stays at one entry.
    listener->Dispose();
    centre.Schedule(At(kNoon, "again"), "reminders");
    centre.DeliverDue(kNoon + TimeSpan::FromSeconds(7));
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(LocalNotificationsTest, AnUnknownChannelIsAPlatformErrorAndSchedulesNothing) {
    LocalNotificationCentre centre(folder.Path());
    // The channel must be registered first; the refusal comes before anything is added to the
    // schedule.
    EXPECT_THROW(centre.Schedule(At(kNoon, "x"), "nobody"), std::runtime_error);
    EXPECT_TRUE(centre.Pending().empty());
}

TEST_F(LocalNotificationsTest, ADamagedScheduleIsReportedAndStartsEmpty) {
    // The first text is not JSON at all. The second parses, but its scheduled entry has nothing
    // except an id.
    for (const char* text :
         {"{not json", R"({"nextId": 1, "channels": [], "scheduled": [{"id": 1}], "displayed": []})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the centre reads it. Truncating drops what the previous round stored.
        std::ofstream(folder / LocalNotificationCentre::FileName, std::ios::trunc) << text;
        // The file is read in the constructor below, so the capture has to be in place first.
        ScopedConsoleCapture console;
        LocalNotificationCentre centre(folder.Path());
        EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"notifications.json", "damaged"})) << text;
        EXPECT_TRUE(centre.Pending().empty());
        centre.RegisterChannel(Channel());
        // The damaged counter is dropped as well, so ids start from 1 again.
        EXPECT_EQ(centre.Schedule(At(kNoon, "x"), "reminders"), 1);
    }
}

TEST(Vibrator, HeadlessRequestsAreJournalledWithAmplitudesClampedToThePlatformRange) {
    std::vector<nlohmann::ordered_json> lines;
    Vibrator::SetJournal([&](std::string_view call, const nlohmann::ordered_json& args) {
        // Each inner pair begins with a string, so the list becomes a JSON object. The name is
        // copied into it and stays valid after the call returns.
        lines.push_back({{"call", call}, {"args", args}});
    });
    // 300 is cut to 255 and 0 is raised to 1, while -1 passes through unchanged.
    Vibrator::Vibrate(40, 300);
    Vibrator::Vibrate(40, 0);
    Vibrator::Vibrate(40, -1);
    Vibrator::Vibrate(0, 100);
    Vibrator::Vibrate(VibrationEffect::HeavyClick);
    // The journal holds a reference to lines, so it is removed before the test ends.
    Vibrator::SetJournal({});
    ASSERT_EQ(lines.size(), 4u) << "a duration of 0 does not vibrate";
    EXPECT_EQ(lines[0]["args"]["amplitude"], 255);
    EXPECT_EQ(lines[1]["args"]["amplitude"], 1);
    EXPECT_EQ(lines[2]["args"]["amplitude"], -1);
    EXPECT_EQ(lines[3]["call"], "Vibrator.VibrateEffect");
    EXPECT_EQ(lines[3]["args"]["effect"], "HeavyClick");
}

}  // namespace
}  // namespace engine::device
