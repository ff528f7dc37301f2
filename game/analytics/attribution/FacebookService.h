#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/services/ISocialSdk.h"
#include "game/analytics/attribution/IFacebookService.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"

namespace qf {

// Starts the social SDK with the root context, reports the app activation and passes the player's
// consent on as the advertiser-tracking switch, once, for the whole run.
class FacebookService : public IFacebookService,
                        public engine::di::IInitializable,
                        public std::enable_shared_from_this<FacebookService> {
  public:
    using Interfaces = std::tuple<IFacebookService, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IPreferencesManager, ILogger>;

    // Over the social SDK chosen at start.
    FacebookService(std::shared_ptr<IPreferencesManager> preferencesManager, std::shared_ptr<ILogger> logger);
    FacebookService(std::shared_ptr<IPreferencesManager> preferencesManager, std::shared_ptr<ILogger> logger,
                    std::shared_ptr<engine::services::ISocialSdk> socialSdk);

    void Initialize() override;
    bool IsInitialized() const override { return _isInitialized; }

  private:
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<engine::services::ISocialSdk> _socialSdk;
    bool _isInitialized = false;
};

}  // namespace qf
