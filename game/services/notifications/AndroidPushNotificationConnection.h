#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/services/notifications/IPushNotificationConfig.h"
#include "game/services/notifications/IPushNotificationConnection.h"

namespace engine::device {
// Forward declarations are enough here because this header uses both types only by reference or
// pointer; code that calls into them needs their full headers.
class LocalNotificationCentre;
struct NotificationIntent;
}  // namespace engine::device

namespace qf {

// The platform's local notifications: on the desktop, the engine's notification centre. Made with
// each savegame context; its subscription to the platform's received notifications ends with that
// context, so a replaced context hears nothing more.
class AndroidPushNotificationConnection : public IPushNotificationConnection {
  public:
    AndroidPushNotificationConnection(std::shared_ptr<IPushNotificationConfig> config,
                                      engine::device::LocalNotificationCentre& platform, IDisposer& disposer);

    std::string Schedule(const PushNotification& notification) override;
    void Cancel(std::string_view notificationId) override;
    void CancelAllDisplayed() override;
    engine::rx::Observable<PushNotificationIntent> NotificationReceived() const override {
        return _notificationReceived;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> Initialized() const override { return _initialized; }
    PushNotificationIntent GetLastNotificationIntent() override;

    // Static, so an engine intent can be converted without a connection at hand.
    static PushNotificationIntent Convert(const engine::device::NotificationIntent* intent);

  private:
    std::shared_ptr<IPushNotificationConfig> _config;
    // Held by reference and not owned, so the notification centre must outlive this connection.
    engine::device::LocalNotificationCentre& _platform;
    std::shared_ptr<engine::rx::Subject<PushNotificationIntent>> _notificationReceived =
        std::make_shared<engine::rx::Subject<PushNotificationIntent>>();
    // Starts as true; while the value is false, PushNotificationService::Schedule returns without
    // doing anything.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _initialized =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
};

// Schedules nothing, for platforms without local notifications.
class DummyPushNotificationConnection : public IPushNotificationConnection {
  public:
    // Must not be empty: the service takes an empty stored id to mean that the type has nothing
    // pending. Every type shares this id, which does no harm because Cancel ignores its argument.
    static constexpr const char* KEditorNotificationId = "EditorNotificationId";

    std::string Schedule(const PushNotification&) override { return KEditorNotificationId; }
    void Cancel(std::string_view) override {}
    void CancelAllDisplayed() override {}
    engine::rx::Observable<PushNotificationIntent> NotificationReceived() const override {
        return _notificationReceived;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> Initialized() const override { return _initialized; }
    PushNotificationIntent GetLastNotificationIntent() override { return PushNotificationIntent::Empty(); }

  private:
    // No method of this class sends anything into the subject, so its subscribers receive nothing.
    std::shared_ptr<engine::rx::Subject<PushNotificationIntent>> _notificationReceived =
        std::make_shared<engine::rx::Subject<PushNotificationIntent>>();
    // Nothing in this class changes the value, so callers that check it go on to the empty methods
    // above.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _initialized =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
};

class IPushNotificationConnectionFactory {
  public:
    // Virtual so that an implementation can be destroyed through a pointer to the interface.
    virtual ~IPushNotificationConnectionFactory() = default;
    virtual std::shared_ptr<IPushNotificationConnection> Create() = 0;
};

// A new platform connection for each caller, over the game's notification centre.
class PushNotificationConnectionFactory : public IPushNotificationConnectionFactory {
  public:
    using Interfaces = std::tuple<IPushNotificationConnectionFactory>;

    PushNotificationConnectionFactory(std::shared_ptr<IPushNotificationConfig> config,
                                      std::shared_ptr<IDisposer> disposer);

    std::shared_ptr<IPushNotificationConnection> Create() override;

  private:
    // Shared ownership keeps both dependencies alive for as long as Create may still be called.
    std::shared_ptr<IPushNotificationConfig> _config;
    std::shared_ptr<IDisposer> _disposer;
};

}  // namespace qf
