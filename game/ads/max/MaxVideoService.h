#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/SerialDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/services/IAdNetwork.h"
#include "engine/task/TaskCompletionSource.h"
#include "game/ads/max/AdLoadWaitSlot.h"
#include "game/ads/max/IMaxConfig.h"
#include "game/ads/max/IMaxService.h"
#include "game/ads/max/IMaxVideoService.h"
#include "game/foundation/device/INetworkConnectionProvider.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// What the units built on MaxVideoService need; the container fills it.
struct MaxVideoServiceDeps {
    std::shared_ptr<IMaxService> MaxService;
    std::shared_ptr<INetworkConnectionProvider> ConnectionProvider;
    std::shared_ptr<IMaxConfig> Config;
    std::shared_ptr<IDispatcher> Dispatcher;
    std::shared_ptr<IPlatformProvider> PlatformProvider;
    std::shared_ptr<ILogger> Logger;
    std::shared_ptr<IDisposer> Disposer;
    std::shared_ptr<engine::services::IAdNetwork> AdNetwork;
};

// One full-screen ad unit: it loads once the mediation service has started and the device is
// online, retries failed loads after growing waits, shows the ad for a placement and answers the
// play from the service's notifications.
class MaxVideoService : public virtual IMaxVideoService, public engine::di::IInitializable {
  public:
    // How long a rewarded play waits after the hide for a late reward before it answers Failed.
    static constexpr float RewardGraceSeconds = 0.5f;

    void Initialize() override;
    engine::task::Task<AdResult> PlayAd(AdPlacement placement) override;
    engine::rx::ReadOnlyReactiveProperty<bool> AdAvailable() const override { return _isReady; }
    engine::rx::Observable<engine::rx::Unit> AdOpened() const override { return _adOpened; }
    engine::rx::Observable<engine::rx::Unit> AdClosed() const override { return _adClosed; }
    engine::rx::Observable<AdRevenueDto> OnAdRevenuePaid() const override { return _revenue; }

    int RetryAttempt() const { return _retryAttempt; }

  protected:
    MaxVideoServiceDeps& Deps() { return _deps; }

    MaxVideoService(MaxVideoServiceDeps deps, engine::services::AdFormat format, const char* tag,
                    bool loggerEnabled);

  private:
    const AdUnitId& Unit() const;
    std::string CurrentAdUnitId() const;
    void Load();
    void RefreshReady();
    void OnEvent(const engine::services::AdEvent& event);
    void EndPendingPlay(AdResult result);
    void EndPlayAfterGrace();
    engine::task::Task<> FailAfterGrace(std::uint64_t play, engine::task::CancellationToken token);

    MaxVideoServiceDeps _deps;
    engine::services::AdFormat _format;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isReady;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _adOpened;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _adClosed;
    std::shared_ptr<engine::rx::Subject<AdRevenueDto>> _revenue;
    AdLoadWaitSlot _waitSlot;
    std::string _lastAdUnitId;
    int _retryAttempt = 0;
    std::optional<engine::task::TaskCompletionSource<AdResult>> _pendingPlay;
    std::uint64_t _playCount = 0;
};

// The interstitial unit: a play succeeds when the ad is hidden.
class MaxInterstitial : public MaxVideoService, public IMaxInterstitial {
  public:
    using Interfaces = std::tuple<IMaxInterstitial, IAdRevenueReporter, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IMaxService, INetworkConnectionProvider, IMaxConfig, IDispatcher,
                                    IPlatformProvider, ILogger, IDisposer>;

    MaxInterstitial(std::shared_ptr<IMaxService> maxService,
                    std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                    std::shared_ptr<IMaxConfig> config, std::shared_ptr<IDispatcher> dispatcher,
                    std::shared_ptr<IPlatformProvider> platformProvider, std::shared_ptr<ILogger> logger,
                    std::shared_ptr<IDisposer> disposer);
    explicit MaxInterstitial(MaxVideoServiceDeps deps);
};

// The rewarded unit: a play succeeds when the reward arrives, also shortly after the hide. Its
// error lines are switched off.
class MaxRewardedVideo : public MaxVideoService, public IMaxRewardedVideo {
  public:
    using Interfaces = std::tuple<IMaxRewardedVideo, IAdRevenueReporter, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IMaxService, INetworkConnectionProvider, IMaxConfig, IDispatcher,
                                    IPlatformProvider, ILogger, IDisposer>;

    MaxRewardedVideo(std::shared_ptr<IMaxService> maxService,
                     std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                     std::shared_ptr<IMaxConfig> config, std::shared_ptr<IDispatcher> dispatcher,
                     std::shared_ptr<IPlatformProvider> platformProvider, std::shared_ptr<ILogger> logger,
                     std::shared_ptr<IDisposer> disposer);
    explicit MaxRewardedVideo(MaxVideoServiceDeps deps);
};

}  // namespace qf
