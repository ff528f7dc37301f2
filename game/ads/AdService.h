/*
 * Declares the service behind both the ad interface the game uses and the debug interface that
 * overrides availability. Both work on the same reactive properties: an override written through
 * the debug side feeds the computation whose results the ad side exposes read-only. Construction
 * alone leaves both states at Loading; Initialize connects them to their sources.
 */
#pragma once

#include <memory>
#include <tuple>
#include <utility>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/ads/IAdService.h"
#include "game/ads/ICheatAdService.h"
#include "game/ads/max/IMaxConfig.h"
#include "game/ads/max/IMaxVideoService.h"
#include "game/foundation/device/INetworkConnectionProvider.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/services/audio/IAudioService.h"

namespace qf {

// Full-screen ads for the game: each unit's readiness, the network and the debug override turned
// into an availability state; plays with their result; all audio muted while an ad is on the
// screen; every play that paid off published.
class AdService : public IAdService, public ICheatAdService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IAdService, ICheatAdService, engine::di::IInitializable>;
    using Inject = engine::di::Deps<IMaxRewardedVideo, IMaxInterstitial, INetworkConnectionProvider,
                                    IAudioService, ICountdownTimerFactory, IMaxConfig, IDisposer>;

    AdService(std::shared_ptr<IMaxRewardedVideo> rewardedVideo,
              std::shared_ptr<IMaxInterstitial> interstitial,
              std::shared_ptr<INetworkConnectionProvider> connectionProvider,
              std::shared_ptr<IAudioService> audioService,
              std::shared_ptr<ICountdownTimerFactory> countdownFactory, std::shared_ptr<IMaxConfig> config,
              std::shared_ptr<IDisposer> disposer);

    // Subscribes to both units, so it must run once: a second call would add a second set of
    // subscriptions and countdowns.
    void Initialize() override;

    // Carries successful plays of both units; the AdType in the pair tells which one it was.
    engine::rx::Observable<std::pair<AdPlacement, AdType>> OnAdWatchSuccess() const override {
        return _watchSuccess;
    }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> RewardedAdState() const override {
        return _rewardedAdState;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> IsRewardedAdAvailable() const override {
        return _isRewardedAdAvailable;
    }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> InterstitialState() const override {
        return _interstitialState;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> IsInterstitialAvailable() const override {
        return _isInterstitialAvailable;
    }
    engine::task::Task<AdResult> PlayRewardedAd(AdPlacement placement) override;
    engine::task::Task<AdResult> PlayInterstitial(AdPlacement placement) override;

    // Returns the writable property itself, so setting it recomputes the states of both units. The
    // enum is written with qf:: because this method's name hides it inside the class.
    std::shared_ptr<engine::rx::ReactiveProperty<qf::CheatVideoAdState>> CheatVideoAdState() const override {
        return _cheatVideoAdState;
    }

  private:
    using StateProperty = std::shared_ptr<engine::rx::ReactiveProperty<VideoAdState>>;

    void SetupUnit(IMaxVideoService& unit, const StateProperty& state);
    // Const, yet it acts on the countdown: it cancels it each time and restarts it when the answer
    // is Loading.
    VideoAdState GetAvailability(bool ready, bool connected, ICountdownTimer& countdown) const;
    engine::task::Task<AdResult> Play(std::shared_ptr<IMaxVideoService> unit, AdPlacement placement,
                                      AdType type);

    std::shared_ptr<IMaxRewardedVideo> _rewardedVideo;
    std::shared_ptr<IMaxInterstitial> _interstitial;
    std::shared_ptr<INetworkConnectionProvider> _connectionProvider;
    std::shared_ptr<IAudioService> _audioService;
    std::shared_ptr<ICountdownTimerFactory> _countdownFactory;
    std::shared_ptr<IMaxConfig> _config;
    // Owns the subscriptions made in SetupUnit, and with them how long their callbacks can run.
    std::shared_ptr<IDisposer> _disposer;
    // Writable only in here; callers get these two as read-only properties. SetupUnit's callbacks
    // share ownership of them.
    StateProperty _rewardedAdState;
    StateProperty _interstitialState;
    // Follow the two states above, so code should change a state and never these. They are
    // assigned in the constructor body, after the dependency check, because they need the
    // disposer.
    engine::rx::ReadOnlyReactiveProperty<bool> _isRewardedAdAvailable;
    engine::rx::ReadOnlyReactiveProperty<bool> _isInterstitialAvailable;
    std::shared_ptr<engine::rx::ReactiveProperty<qf::CheatVideoAdState>> _cheatVideoAdState;
    std::shared_ptr<engine::rx::Subject<std::pair<AdPlacement, AdType>>> _watchSuccess;
};

}  // namespace qf
