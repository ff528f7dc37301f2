#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/services/notifications/IPushNotificationFactory.h"
#include "game/services/notifications/IPushNotificationService.h"

namespace qf {

// Whenever the player leaves (the app pauses or quits): the reminders for the evenings of the 1st,
// 3rd and 7th day after, and the lives-refilled reminder while lives are missing.
class PushNotificationScheduler : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    static constexpr int KReminderHour = 18;
    static constexpr int KReminderMinute = 30;

    PushNotificationScheduler(std::shared_ptr<IPushNotificationService> service,
                              std::shared_ptr<IPushNotificationFactory> factory,
                              std::shared_ptr<ITimeProvider> timeProvider,
                              std::shared_ptr<IDispatcher> dispatcher,
                              std::shared_ptr<IEnergyModel> energyModel, std::shared_ptr<IDisposer> disposer,
                              std::shared_ptr<ILogger> logger);

    void Initialize() override;
    void ScheduleNotifications();

    // 18:30 local time on the calendar day `days` after local now.
    engine::time::DateTimeOffset GetTimeInXDays(int days) const;

  private:
    engine::time::DateTimeOffset LocalNow() const;
    void Schedule(PushNotificationType type, const engine::time::DateTimeOffset& fireTime);
    void ScheduleLivesRefill();

    std::shared_ptr<IPushNotificationService> _service;
    std::shared_ptr<IPushNotificationFactory> _factory;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<IEnergyModel> _energyModel;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
};

// The savegame context's notifications.
class PushNotificationInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
