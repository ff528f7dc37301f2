#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/services/IAdNetwork.h"
#include "game/ads/max/IMaxConfig.h"
#include "game/ads/max/IMaxService.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// Starts the mediation service with the root context: the player's consent, the SDK key and the
// player's id, then the start itself. Without a key the service is never started and no ad loads.
class MaxService : public IMaxService, public ICheatMaxService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IMaxService, ICheatMaxService, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IMaxConfig, IPreferencesManager, IFacebookAudienceNetworkService, ILogger,
                                    IDisposer>;

    // Over the ad network chosen at start.
    MaxService(std::shared_ptr<IMaxConfig> config, std::shared_ptr<IPreferencesManager> preferencesManager,
               std::shared_ptr<IFacebookAudienceNetworkService> audienceNetworkService,
               std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer);
    MaxService(std::shared_ptr<IMaxConfig> config, std::shared_ptr<IPreferencesManager> preferencesManager,
               std::shared_ptr<IFacebookAudienceNetworkService> audienceNetworkService,
               std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer,
               std::shared_ptr<engine::services::IAdNetwork> adNetwork);

    void Initialize() override;
    engine::rx::ReadOnlyReactiveProperty<bool> IsInitialized() const override { return _isInitialized; }
    void ShowMediationDebugger() override;

  private:
    std::shared_ptr<IMaxConfig> _config;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<IFacebookAudienceNetworkService> _audienceNetworkService;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<engine::services::IAdNetwork> _adNetwork;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isInitialized;
};

// Passes the audience network its (empty) data-processing options at start.
class FacebookAudienceNetworkService : public IFacebookAudienceNetworkService,
                                       public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IFacebookAudienceNetworkService, engine::di::IInitializable>;
    using Inject = engine::di::Deps<>;

    FacebookAudienceNetworkService();
    explicit FacebookAudienceNetworkService(std::shared_ptr<engine::services::IAdNetwork> adNetwork);

    void Initialize() override;
    void SetAdvertiserTrackingEnabled(bool) override {}

  private:
    std::shared_ptr<engine::services::IAdNetwork> _adNetwork;
};

}  // namespace qf
