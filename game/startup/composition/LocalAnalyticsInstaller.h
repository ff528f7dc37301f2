#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/Lifecycle.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/probes/LoadingTimeService.h"

namespace qf {

// Hands the process-wide loading-time probe its logger and analytics when the savegame context
// starts, as the start-up's last step needs them.
class LoadingTimeServiceSetup : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    LoadingTimeServiceSetup(std::shared_ptr<LoadingTimeService> loadingTimeService,
                            std::shared_ptr<ILogger> logger,
                            std::shared_ptr<IAnalyticsService> analyticsService);

    void Initialize() override;

  private:
    std::shared_ptr<LoadingTimeService> _loadingTimeService;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

// The savegame context's analytics until the analytics feature lands: the local recorder and
// the loading-time probe.
class LocalAnalyticsInstaller : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
