#include "game/analytics/AnalyticsInstaller.h"

#include "game/analytics/AnalyticsService.h"
#include "game/analytics/session/SessionTrackingModel.h"
#include "game/analytics/tracking/TransactionTrackingModel.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/probes/LoadingTimeService.h"

namespace qf {

void AnalyticsInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<AnalyticsService>(container);
    BindInterfacesAsSingleTo<TransactionTrackingModel>(container);
    BindInterfacesAsSingleTo<SessionTrackingModel>(container);
    // The one probe of the process, set up again by every savegame context, made at once so the
    // start-up's SetLoaded finds it ready.
    container.BindInterfacesTo<LoadingTimeService>()
        .FromMethod([](engine::di::Container& requesting) {
            const auto& service = LoadingTimeService::Instance();
            service->Setup(requesting.Resolve<ILogger>(), requesting.Resolve<IAnalyticsService>());
            return service;
        })
        .AsSingle()
        .NonLazy();
}

}  // namespace qf
