/*
 * Builds a test notification from the injected clock and hands it to the notification service,
 * which takes over from there.
 */
#include "game/debug/cheats/PushNotificationCheatContainer.h"

#include <utility>

namespace qf {

PushNotificationCheatContainer::PushNotificationCheatContainer(
    std::shared_ptr<IPushNotificationService> pushNotificationService,
    std::shared_ptr<ITimeProvider> timeProvider)
    : _pushNotificationService(std::move(pushNotificationService)), _timeProvider(std::move(timeProvider)) {}

void PushNotificationCheatContainer::ScheduleTestNotificationIn5Seconds() {
    // The UTC time is turned into local time before the seconds are added: 12:00:00 UTC in a zone
    // two hours ahead gives a fire time of 14:00:05.
    _pushNotificationService->Schedule(PushNotification(PushNotificationType::Test, "Test Title",
                                                        "Test Content",
                                                        _timeProvider->UtcNow().ToLocalTime().AddSeconds(5)));
}

void PushNotificationCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Method(
        "ScheduleTestNotificationIn5Seconds", [this] { ScheduleTestNotificationIn5Seconds(); }, 0);
}

}  // namespace qf
