#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include "engine/task/Task.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/IAdService.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/buttons/IAdButton.h"
#include "game/ui/buttons/IRewardedAdButtonPresenterFactory.h"
#include "game/ui/toasts/IToasterMessageModel.h"

namespace qf {

// Drives one rewarded-ad button: it shows the ad service's rewarded state, is tappable only while
// an ad is available, plays the ad for its placement on a tap and runs the reward action only
// when the ad reports success. A tap while not tappable shows the no-internet toast. A tap while
// its own ad is still playing starts nothing, so one ad never pays twice.
//
// The subscriptions hold the presenter: it lives as long as the caller's scope, whether or not
// the caller keeps it. An ad already playing when the scope ends is still awaited, and its
// success still runs the action.
class RewardedAdButtonPresenter : public std::enable_shared_from_this<RewardedAdButtonPresenter> {
  public:
    class Factory;

    static constexpr float ToastSeconds = 1.5f;

    RewardedAdButtonPresenter(std::shared_ptr<IAdButton> button, AdPlacement adPlacement,
                              std::function<void()> ifSucceedAction, std::shared_ptr<IDisposer> disposer,
                              std::shared_ptr<IAdService> adService,
                              std::shared_ptr<IToasterMessageModel> toasterMessageModel,
                              std::shared_ptr<ILogger> logger);

    // The post-construction step; the factory calls it right after building the presenter.
    void SetupSubscriptions();

    bool IsPlaying() const noexcept { return _isPlaying; }

  private:
    void OnClicked();
    engine::task::Task<> PlayAd();

    std::shared_ptr<IAdButton> _button;
    AdPlacement _adPlacement;
    std::function<void()> _ifSucceedAction;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IAdService> _adService;
    std::shared_ptr<IToasterMessageModel> _toasterMessageModel;
    std::shared_ptr<ILogger> _logger;
    bool _isPlaying = false;
};

class RewardedAdButtonPresenter::Factory
    : public CustomFactory<std::shared_ptr<IAdButton>, AdPlacement, std::function<void()>,
                           std::shared_ptr<IDisposer>, RewardedAdButtonPresenter, RewardedAdButtonPresenter>,
      public IRewardedAdButtonPresenterFactory {
  public:
    using Interfaces = std::tuple<IRewardedAdButtonPresenterFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(RewardedAdButtonPresenter& created) override { created.SetupSubscriptions(); }
};

}  // namespace qf
