/*
 * Stands between the game's notification types and the platform's ids. Callers name a type; the
 * service looks up or stores the matching id and talks to a single connection, which it gets
 * during construction. Initialize has to run afterwards to start the reactions to pause and
 * return.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/services/notifications/AndroidPushNotificationConnection.h"
#include "game/services/notifications/IPushNotificationService.h"
#include "game/services/notifications/IPushNotificationStorage.h"

namespace qf {

// Keeps each type's platform id in the storage, so the next schedule of the type can cancel the
// previous one; clears the tray whenever the app pauses or comes back.
class PushNotificationService : public IPushNotificationService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IPushNotificationService, engine::di::IInitializable>;

    // Throws std::invalid_argument when a dependency is null, so the methods use the members
    // without checking them again.
    PushNotificationService(std::shared_ptr<IPushNotificationConnectionFactory> connectionFactory,
                            std::shared_ptr<IPushNotificationStorage> storage,
                            std::shared_ptr<ITimeProvider> timeProvider,
                            std::shared_ptr<IDispatcher> dispatcher, std::shared_ptr<ILogger> logger,
                            std::shared_ptr<IDisposer> disposer);

    // Forwards the connection's own stream, so subscribers hear the platform without a step in
    // between.
    engine::rx::Observable<PushNotificationIntent> NotificationReceived() const override {
        return _connection->NotificationReceived();
    }
    engine::rx::ReadOnlyReactiveProperty<bool> Initialized() const override {
        return _connection->Initialized();
    }
    void Schedule(const PushNotification& notification) override;
    void Cancel(PushNotificationType type) override;

    void Initialize() override;

  private:
    // Reads the current value at each call, so a change of the connection's state takes effect at
    // once.
    bool IsInitialized() const { return _connection->Initialized()->Value(); }
    // Shared by the start of the app and the end of a pause.
    void OnAppFocused();

    // Set once in the constructor and not replaced, so it lives as long as the service unless
    // others share it longer.
    std::shared_ptr<IPushNotificationConnection> _connection;
    std::shared_ptr<IPushNotificationStorage> _storage;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IDisposer> _disposer;
};

}  // namespace qf
