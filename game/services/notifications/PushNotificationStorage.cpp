/*
 * Keeps one record per notification type in memory and mirrors the whole map to a device
 * preference as JSON. The constructor loads the map, lookups use only memory, and each change
 * writes the full list again. Reading is all or nothing: a single bad record makes the whole list
 * count as empty.
 */
#include "game/services/notifications/PushNotificationStorage.h"

#include <stdexcept>
#include <utility>

#include "engine/device/PreferenceStore.h"
#include "game/persistence/json/JsonConvert.h"

namespace qf {

namespace {

using Json = nlohmann::ordered_json;

// Turns one array item into a record or throws. A missing key makes at() throw too, and Read
// catches both kinds of error as std::exception.
ScheduledPushNotificationData ReadRecord(const Json& item) {
    if (!item.is_object()) throw JsonReadError("a record is not an object");
    ScheduledPushNotificationData record;
    const auto& id = item.at("NotificationId");
    if (!id.is_string()) throw JsonReadError("NotificationId is not a string");
    record.NotificationId = id.get<std::string>();
    const auto& type = item.at("NotificationType");
    if (!type.is_number_integer()) throw JsonReadError("NotificationType is not a whole number");
    // Accepts only values of the enum: 105 becomes Inactive3d, while 106 matches nothing and is
    // refused.
    const auto known = PushNotificationTypeFromValue(type.get<int>());
    if (!known) throw JsonReadError("NotificationType " + type.dump() + " is no notification type");
    record.NotificationType = *known;
    record.FireTime = item.at("FireTime").get<engine::time::DateTimeOffset>();
    return record;
}

}  // namespace

PushNotificationStorage::PushNotificationStorage(std::shared_ptr<ILogger> logger)
    : _logger(std::move(logger)) {
    if (!_logger) throw std::invalid_argument("logger");
    _logger->SetTag("PushNotificationStorage");
    // Loads before anyone can use the object, so ids from an earlier run are ready for the first
    // cancel.
    Read();
}

void PushNotificationStorage::RegisterNotification(const PushNotification& notification,
                                                   std::string_view notificationId) {
    ClearNotification(notification.Type);
    // The type is both the map key and a field of the record; the two must agree, since Write
    // saves only the field and Read builds the key from it.
    _scheduledNotifications[notification.Type] =
        ScheduledPushNotificationData{std::string(notificationId), notification.Type, notification.FireTime};
    Write();
}

void PushNotificationStorage::ClearNotification(PushNotificationType type) {
    // Skips the disk write when there was nothing to remove.
    if (_scheduledNotifications.erase(type) == 0) return;
    Write();
}

// The empty string stands for no record, and the service tests for exactly that before it cancels.
std::string PushNotificationStorage::GetCachedNotificationId(PushNotificationType type) const {
    const auto found = _scheduledNotifications.find(type);
    return found == _scheduledNotifications.end() ? std::string() : found->second.NotificationId;
}

std::optional<engine::time::DateTimeOffset> PushNotificationStorage::GetCachedNotificationFireTime(
    PushNotificationType type) const {
    const auto found = _scheduledNotifications.find(type);
    if (found == _scheduledNotifications.end()) return std::nullopt;
    return found->second.FireTime;
}

void PushNotificationStorage::Read() {
    const std::string text =
        engine::device::PreferenceStore::Instance().GetString(KNotificationCachePrefKey, "");
    // No stored list, as on a first start, is a normal case and is not logged.
    if (text.empty()) return;
    // Filled apart from the member, so an error halfway through leaves no partly loaded map
    // behind.
    std::map<PushNotificationType, ScheduledPushNotificationData> records;
    try {
        const Json document = JsonConvert::Parse(text);
        if (!document.is_array()) throw JsonReadError("the list is not a JSON array");
        for (const auto& item : document) {
            auto record = ReadRecord(item);
            // If the array names a type twice, the later record wins.
            records[record.NotificationType] = std::move(record);
        }
    } catch (const std::exception& error) {
        // Only this class writes the list; whatever else is there cannot name our notifications.
        _logger->Error("The stored list of scheduled notifications cannot be read; it is treated as empty",
                       error.what());
        return;
    }
    _scheduledNotifications = std::move(records);
}

// The map is sorted by enum value, so Inactive1d (100) is written before LivesRefilled (200)
// whatever the order of scheduling.
void PushNotificationStorage::Write() const {
    Json list = Json::array();
    for (const auto& [type, record] : _scheduledNotifications) {
        Json item;
        item["NotificationId"] = record.NotificationId;
        // Stored as its number, for example 110 for Inactive7d. Changing an enum value would
        // therefore make lists already on devices unreadable or give them another meaning.
        item["NotificationType"] = static_cast<int>(record.NotificationType);
        item["FireTime"] = record.FireTime;
        list.push_back(std::move(item));
    }
    auto& store = engine::device::PreferenceStore::Instance();
    store.SetString(KNotificationCachePrefKey, JsonConvert::Serialize(list));
    // Flushes right after the change, so the stored ids do not wait for a later save.
    store.Save();
}

}  // namespace qf
