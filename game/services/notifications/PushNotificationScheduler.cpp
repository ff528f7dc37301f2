/*
 * Plans the reminders at the moment the player leaves the app. Initialize subscribes to pause and
 * quit, and each such event runs ScheduleNotifications, which works out a local fire time per
 * type, has the factory build the notification and gives it to the service. The service replaces
 * what is pending for the type, so repeated runs do not pile up. The installer at the end binds
 * the classes that work together here.
 */
#include "game/services/notifications/PushNotificationScheduler.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/Merge.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/services/notifications/AndroidPushNotificationConnection.h"
#include "game/services/notifications/PushNotificationFactory.h"
#include "game/services/notifications/PushNotificationService.h"
#include "game/services/notifications/PushNotificationStorage.h"

namespace qf {

PushNotificationScheduler::PushNotificationScheduler(std::shared_ptr<IPushNotificationService> service,
                                                     std::shared_ptr<IPushNotificationFactory> factory,
                                                     std::shared_ptr<ITimeProvider> timeProvider,
                                                     std::shared_ptr<IDispatcher> dispatcher,
                                                     std::shared_ptr<IEnergyModel> energyModel,
                                                     std::shared_ptr<IDisposer> disposer,
                                                     std::shared_ptr<ILogger> logger)
    : _service(std::move(service)),
      _factory(std::move(factory)),
      _timeProvider(std::move(timeProvider)),
      _dispatcher(std::move(dispatcher)),
      _energyModel(std::move(energyModel)),
      _disposer(std::move(disposer)),
      _logger(std::move(logger)) {
    // Tests the members, because the parameters have already been moved from.
    if (!_service || !_factory || !_timeProvider || !_dispatcher || !_energyModel || !_disposer || !_logger)
        throw std::invalid_argument("PushNotificationScheduler dependencies");
    _logger->SetTag("PushNotificationScheduler");
}

void PushNotificationScheduler::Initialize() {
    auto leaving =
        engine::rx::Merge(_dispatcher->OnApplicationPauseEnter(), _dispatcher->OnApplicationQuit());
    // The callback captures this, so the subscription goes to the disposer and must end before the
    // scheduler is destroyed. If a pause is followed by a quit, the second run replaces the
    // notifications of the first.
    _disposer->Add(leaving->Subscribe([this](const engine::rx::Unit&) { ScheduleNotifications(); }));
}

void PushNotificationScheduler::ScheduleNotifications() {
    Schedule(PushNotificationType::Inactive1d, GetTimeInXDays(1));
    Schedule(PushNotificationType::Inactive3d, GetTimeInXDays(3));
    Schedule(PushNotificationType::Inactive7d, GetTimeInXDays(7));
    ScheduleLivesRefill();
}

engine::time::DateTimeOffset PushNotificationScheduler::LocalNow() const {
    return _timeProvider->UtcNow().ToLocalTime();
}

// Only the calendar day is taken from the shifted time; the clock time is fixed. With days = 1,
// leaving on 10 March at 00:10 or at 23:50 both give 11 March 18:30, which is 42 h 20 min or 18 h
// 40 min later when the clocks do not change.
engine::time::DateTimeOffset PushNotificationScheduler::GetTimeInXDays(int days) const {
    const auto day = LocalNow().AddDays(days);
    return engine::time::DateTimeOffset::FromLocal(day.Year(), day.Month(), day.Day(), KReminderHour,
                                                   KReminderMinute, 0);
}

void PushNotificationScheduler::ScheduleLivesRefill() {
    // With full energy there is no refill to wait for.
    if (_energyModel->GetEnergyFull()) return;
    // Counts from the moment of leaving: at 20:00 with 5400 seconds left, the reminder is set for
    // 21:30.
    Schedule(PushNotificationType::LivesRefilled,
             LocalNow().AddSeconds(static_cast<double>(_energyModel->GetSecondsLeftToFullRefill())));
}

void PushNotificationScheduler::Schedule(PushNotificationType type,
                                         const engine::time::DateTimeOffset& fireTime) {
    // Only std::out_of_range is handled here; any other exception leaves ScheduleNotifications
    // before the later types are planned.
    try {
        _service->Schedule(_factory->Create(type, fireTime));
    } catch (const std::out_of_range& error) {
        // A type the configuration has no text for: the others are still planned.
        _logger->Error(std::string("No notification is scheduled for ") + ToString(type), error.what());
    }
}

// The bound classes also ask for the config, logger, disposer, time provider, dispatcher and
// energy model, so those must be bound elsewhere.
void PushNotificationInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<PushNotificationConnectionFactory>(container);
    BindInterfacesAsSingleTo<PushNotificationFactory>(container);
    BindInterfacesAsSingleTo<PushNotificationStorage>(container);
    BindInterfacesAsSingleTo<PushNotificationService>(container);
    BindInterfacesAsSingleTo<PushNotificationScheduler>(container);
}

}  // namespace qf
