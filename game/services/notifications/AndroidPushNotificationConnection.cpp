/*
 * Translates between the game's notification types and the platform's notification centre, in both
 * directions. Construction registers the channel, so it exists before Schedule names it, and
 * forwards each received notification to a subject. Schedule returns the platform's integer id as
 * text, and Cancel turns that text back into the integer. The factory builds connections on the
 * centre's shared instance, with one config and one disposer for them all.
 */
#include "game/services/notifications/AndroidPushNotificationConnection.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "engine/device/LocalNotifications.h"

namespace qf {

AndroidPushNotificationConnection::AndroidPushNotificationConnection(
    std::shared_ptr<IPushNotificationConfig> config, engine::device::LocalNotificationCentre& platform,
    IDisposer& disposer)
    : _config(std::move(config)), _platform(platform) {
    if (!_config) throw std::invalid_argument("config");
    engine::device::NotificationChannel channel;
    channel.Id = _config->ChannelId();
    channel.Name = _config->ChannelName();
    channel.Description = _config->ChannelDescription();
    _platform.RegisterChannel(channel);
    // The listener captures the subject and not the connection, so it can still run if the
    // connection goes before the disposer ends the subscription.
    disposer.Add(_platform.AddReceivedListener(
        [subject = _notificationReceived](const engine::device::NotificationIntent& intent) {
            subject->OnNext(Convert(&intent));
        }));
}

std::string AndroidPushNotificationConnection::Schedule(const PushNotification& notification) {
    engine::device::LocalNotification platform;
    platform.Title = notification.Title;
    platform.Text = notification.Text;
    platform.SmallIcon = _config->SmallIcon();
    platform.LargeIcon = _config->LargeIcon();
    platform.FireTime = notification.FireTime;
    // Absent data and empty data both reach the platform as an empty string, so the two cannot be
    // told apart afterwards.
    platform.IntentData = notification.IntentData.value_or("");
    return std::to_string(_platform.Schedule(platform, _config->ChannelId()));
}

void AndroidPushNotificationConnection::Cancel(std::string_view notificationId) {
    int id = 0;
    const auto* end = notificationId.data() + notificationId.size();
    const auto [last, error] = std::from_chars(notificationId.data(), end, id);
    // The whole text must be a number that fits an int: "42" cancels notification 42, while "",
    // "42x" and "99999999999" are ignored without an error.
    if (error != std::errc() || last != end) return;
    _platform.Cancel(id);
}

void AndroidPushNotificationConnection::CancelAllDisplayed() { _platform.CancelAllDisplayed(); }

PushNotificationIntent AndroidPushNotificationConnection::GetLastNotificationIntent() {
    const auto intent = _platform.LastIntent();
    // A missing intent goes in as null and comes out as the Empty value, so the caller gets an
    // intent object either way.
    return Convert(intent ? &*intent : nullptr);
}

PushNotificationIntent AndroidPushNotificationConnection::Convert(
    const engine::device::NotificationIntent* intent) {
    if (!intent) return PushNotificationIntent::Empty();
    return PushNotificationIntent::Create(std::to_string(intent->Id), intent->Channel, intent->Title,
                                          intent->Text, intent->IntentData);
}

PushNotificationConnectionFactory::PushNotificationConnectionFactory(
    std::shared_ptr<IPushNotificationConfig> config, std::shared_ptr<IDisposer> disposer)
    : _config(std::move(config)), _disposer(std::move(disposer)) {
    if (!_config) throw std::invalid_argument("config");
    // Checked here so that a missing disposer fails when the factory is built, not later in
    // Create, which dereferences it.
    if (!_disposer) throw std::invalid_argument("disposer");
}

std::shared_ptr<IPushNotificationConnection> PushNotificationConnectionFactory::Create() {
    return std::make_shared<AndroidPushNotificationConnection>(
        _config, engine::device::LocalNotificationCentre::Instance(), *_disposer);
}

}  // namespace qf
