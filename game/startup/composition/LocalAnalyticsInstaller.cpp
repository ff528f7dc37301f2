/*
 * Binds the local analytics recorder and the process-wide loading-time probe, plus an
 * initializable that connects the two once the container starts it.
 */
#include "game/startup/composition/LocalAnalyticsInstaller.h"

#include <stdexcept>
#include <utility>

#include "game/foundation/container/BindingExtensions.h"
#include "game/startup/composition/LocalAnalyticsService.h"

namespace qf {

LoadingTimeServiceSetup::LoadingTimeServiceSetup(std::shared_ptr<LoadingTimeService> loadingTimeService,
                                                 std::shared_ptr<ILogger> logger,
                                                 std::shared_ptr<IAnalyticsService> analyticsService)
    : _loadingTimeService(std::move(loadingTimeService)),
      _logger(std::move(logger)),
      _analyticsService(std::move(analyticsService)) {
    // Initialize dereferences the probe, so a null one is refused at construction.
    if (!_loadingTimeService) throw std::invalid_argument("loadingTimeService");
}

void LoadingTimeServiceSetup::Initialize() { _loadingTimeService->Setup(_logger, _analyticsService); }

void LocalAnalyticsInstaller::InstallBindings(engine::di::Container& container) {
    BindInterfacesAsSingleTo<LocalAnalyticsService>(container);
    // Bound by its concrete class too, because LoadingTimeServiceSetup asks for LoadingTimeService
    // itself. Using the existing instance keeps one probe for the whole process.
    container.Bind<LoadingTimeService, ILoadingTimeService>().FromInstance(LoadingTimeService::Instance());
    BindInterfacesAsSingleTo<LoadingTimeServiceSetup>(container);
}

}  // namespace qf
