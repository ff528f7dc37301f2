/*
 * Carries out scheduling and cancelling by keeping the platform and the storage in step. Schedule
 * first cancels the pending notification of the type through its stored id, then schedules the new
 * one and stores the new id. Initialize ties clearing of the displayed notifications to the app's
 * pause events.
 */
#include "game/services/notifications/PushNotificationService.h"

#include <stdexcept>
#include <utility>

#include "engine/device/Console.h"

namespace qf {

PushNotificationService::PushNotificationService(
    std::shared_ptr<IPushNotificationConnectionFactory> connectionFactory,
    std::shared_ptr<IPushNotificationStorage> storage, std::shared_ptr<ITimeProvider> timeProvider,
    std::shared_ptr<IDispatcher> dispatcher, std::shared_ptr<ILogger> logger,
    std::shared_ptr<IDisposer> disposer)
    : _storage(std::move(storage)),
      _timeProvider(std::move(timeProvider)),
      _dispatcher(std::move(dispatcher)),
      _logger(std::move(logger)),
      _disposer(std::move(disposer)) {
    // Checked apart from the others because the factory is used only in this constructor and not
    // kept.
    if (!connectionFactory) throw std::invalid_argument("connectionFactory");
    if (!_storage || !_timeProvider || !_dispatcher || !_logger || !_disposer)
        throw std::invalid_argument("PushNotificationService dependencies");
    _logger->SetTag("PushNotificationService");
    _connection = connectionFactory->Create();
}

void PushNotificationService::Schedule(const PushNotification& notification) {
    if (!IsInitialized()) return;
    // Both times are local. This comes before Cancel, so a past fire time leaves a pending
    // notification of the type as it is.
    if (notification.FireTime < _timeProvider->UtcNow().ToLocalTime()) return;
    Cancel(notification.Type);
    try {
        const std::string id = _connection->Schedule(notification);
        // Runs only once the platform has returned an id; if scheduling throws, the type is left
        // without a record.
        _storage->RegisterNotification(notification, id);
    } catch (const std::exception& error) {
        engine::device::Console::Error(std::string("Scheduling the ") + ToString(notification.Type) +
                                       " notification failed: " + error.what());
    }
}

void PushNotificationService::Cancel(PushNotificationType type) {
    const std::string id = _storage->GetCachedNotificationId(type);
    if (id.empty()) return;
    _connection->Cancel(id);
    // Comes after the platform call, which needs the id that this record holds.
    _storage->ClearNotification(type);
}

void PushNotificationService::Initialize() {
    _disposer->Add(_dispatcher->OnApplicationPause()->Subscribe([this](bool) {
        if (IsInitialized()) _connection->CancelAllDisplayed();
    }));
    // Called directly as well, so a start of the app is treated like a return to it.
    OnAppFocused();
    _disposer->Add(_dispatcher->OnApplicationPauseExit()->Subscribe(
        [this](const engine::rx::Unit&) { OnAppFocused(); }));
}

void PushNotificationService::OnAppFocused() {
    if (!IsInitialized()) return;
    _connection->CancelAllDisplayed();
    // Read as the platform expects at every return to the app; nothing acts on it yet.
    _connection->GetLastNotificationIntent();
}

}  // namespace qf
