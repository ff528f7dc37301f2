/*
 * Declares the banner unit together with the state it keeps between network events. Callers see
 * the ready and showing flags as read-only properties and the revenue as a stream, while the class
 * alone writes to them. Initialize has to run first, since it makes the subscriptions that lead to
 * loading and to the ready flag. The wait slot and the retry count carry a failed load over to the
 * next attempt.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/services/IAdNetwork.h"
#include "game/ads/max/AdLoadWaitSlot.h"
#include "game/ads/max/IMaxBanner.h"
#include "game/ads/max/IMaxConfig.h"
#include "game/ads/max/IMaxService.h"
#include "game/foundation/device/INetworkConnectionProvider.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// The gameplay banner: created and loaded once the mediation service has started and the device
// is online, retried without limit after failures, shown and hidden on request (only the debug
// options do), and measured so the gameplay HUD can leave room for it.
class MaxBanner : public IMaxBanner, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IMaxBanner, IAdRevenueReporter, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IMaxService, INetworkConnectionProvider, IMaxConfig, IPlatformProvider,
                                    ILogger, IDisposer>;

    // Load gives this name to each banner it creates.
    static constexpr const char* Placement = "GameplayBanner";

    MaxBanner(std::shared_ptr<IMaxService> maxService,
              std::shared_ptr<INetworkConnectionProvider> connectionProvider,
              std::shared_ptr<IMaxConfig> config, std::shared_ptr<IPlatformProvider> platformProvider,
              std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer);
    // Takes the ad network from the caller; the shorter constructor forwards here with the one
    // from Services. Throws std::invalid_argument when the mediation service, the config or the ad
    // network is null.
    MaxBanner(std::shared_ptr<IMaxService> maxService,
              std::shared_ptr<INetworkConnectionProvider> connectionProvider,
              std::shared_ptr<IMaxConfig> config, std::shared_ptr<IPlatformProvider> platformProvider,
              std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer,
              std::shared_ptr<engine::services::IAdNetwork> adNetwork);

    void Initialize() override;
    void Show() override;
    void Hide() override;
    float GetHeightInUnits(float width) const override;
    // Follows the calls to Show and Hide, not an answer from the network.
    engine::rx::ReadOnlyReactiveProperty<bool> IsShowing() const override { return _isShowing; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsReady() const override { return _isReady; }
    float GetHeightInPixels(float width) const override;
    float GetHeightInCanvasPixels(float canvasHeight, float width) const override;
    engine::services::BannerLayout GetBannerLayout() const override;
    engine::rx::Observable<AdRevenueDto> OnAdRevenuePaid() const override { return _revenue; }

    // Failed loads counted so far, which is also the index of the interval the next failure will
    // use.
    int RetryAttempt() const { return _retryAttempt; }

  private:
    // Resolved from the config at each call, unlike _createdAdUnitId, which remembers what was
    // really created.
    std::string AdUnitIdentifier() const;
    void Load();
    void OnEvent(const engine::services::AdEvent& event);

    std::shared_ptr<IMaxService> _maxService;
    std::shared_ptr<IMaxConfig> _config;
    // Must stay declared above _isReady, whose first value is read from it in the initialiser
    // list.
    std::shared_ptr<IPlatformProvider> _platformProvider;
    std::shared_ptr<ILogger> _logger;
    // Must stay declared above _waitSlot, which is constructed with it.
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<engine::services::IAdNetwork> _adNetwork;
    // Shared by the wait for a connection and the retry delay, so at most one of them is pending.
    AdLoadWaitSlot _waitSlot;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isReady;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isShowing;
    std::shared_ptr<engine::rx::Subject<AdRevenueDto>> _revenue;
    // The id the live banner was created for; empty before the first.
    std::string _createdAdUnitId;
    int _retryAttempt = 0;
};

}  // namespace qf
