#pragma once

#include <optional>
#include <string>

#include "engine/time/DateTimeOffset.h"

namespace qf {

// The value is also what the notification storage writes.
enum class PushNotificationType : int {
    Test = 0,
    Inactive1d = 100,
    Inactive3d = 105,
    Inactive7d = 110,
    LivesRefilled = 200,
};

const char* ToString(PushNotificationType type);
std::optional<PushNotificationType> PushNotificationTypeFromValue(int value);

// A notification to schedule; the fire time is local.
struct PushNotification {
    PushNotification(PushNotificationType type, std::string title, std::string text,
                     engine::time::DateTimeOffset fireTime,
                     std::optional<std::string> intentData = std::nullopt)
        : Type(type),
          Title(std::move(title)),
          Text(std::move(text)),
          FireTime(fireTime),
          IntentData(std::move(intentData)) {}

    PushNotificationType Type;
    std::string Title;
    std::string Text;
    engine::time::DateTimeOffset FireTime;
    std::optional<std::string> IntentData;
};

// A notification delivered while the game runs, or the one the game was opened from.
struct PushNotificationIntent {
    static PushNotificationIntent Create(std::string id, std::string channel, std::string title,
                                         std::string text, std::string intentData) {
        return PushNotificationIntent{
            false,           std::move(id),        std::move(channel), std::move(title),
            std::move(text), std::move(intentData)};
    }
    static PushNotificationIntent Empty() { return PushNotificationIntent{true, "", "", "", "", ""}; }

    bool IsEmpty = true;
    std::string Id;
    std::string Channel;
    std::string Title;
    std::string Text;
    std::string IntentData;
};

// What the storage remembers of one scheduled notification.
struct ScheduledPushNotificationData {
    std::string NotificationId;
    PushNotificationType NotificationType = PushNotificationType::Test;
    engine::time::DateTimeOffset FireTime;
};

}  // namespace qf
