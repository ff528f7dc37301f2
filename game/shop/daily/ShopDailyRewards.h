/*
 * Declares the daily coin claims: a model that holds the rules, a presenter that binds it to a
 * view, and a factory for the presenter. The model is set up in two steps, construction and then
 * Initialize, and the presenter likewise, with its factory making the second call. State reaches
 * the presenter through read-only reactive properties, while claims go the other way as plain
 * method calls. The disposer passed to each one bounds its subscriptions.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Factory.h"
#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/ads/AdPlacement.h"
#include "game/economy/items/IItemCatalog.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ILocalTimeZone.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/shop/packages/IIapPackageModel.h"
#include "game/shop/persistence/IIapPersistence.h"
#include "game/ui/buttons/IRewardedAdButtonPresenterFactory.h"
#include "game/ui/toasts/IToasterMessageModel.h"

namespace qf {

class ShopDailyRewardsView;

// What the widget may see and do. The properties are read-only, so the claim state can be changed
// just through the methods here.
class IShopDailyRewardsModel {
  public:
    virtual ~IShopDailyRewardsModel() = default;
    virtual void GiveFreeCoins() = 0;
    virtual void GiveFreeAdCoins() = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanCollectForAd() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanCollect() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToCooldownReset() const = 0;
    virtual AdPlacement GetAdPlacement() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> NewNotificationVisible() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsUnlocked() const = 0;
    // Pass true when the player has seen the tab; false brings the icon back.
    virtual void DismissNewNotification(bool isViewed) = 0;
};

// Free coins once per local day, then once more for a rewarded ad; both claims come back at the
// local midnight that ends the day of the last claim.
class ShopDailyRewardsModel : public IShopDailyRewardsModel, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IShopDailyRewardsModel, engine::di::IInitializable>;
    using Inject =
        engine::di::Deps<IItemCatalog, IIapPersistence, ICountdownTimerFactory, ITimeProvider, ILocalTimeZone,
                         IDisposer, ITransactionProcessor, IIapOfferUnlockModel, ILogger>;

    // Throws std::invalid_argument for a null dependency. The parameters stand in the same order
    // as the Inject list above, so a new dependency has to be added to both.
    ShopDailyRewardsModel(std::shared_ptr<IItemCatalog> itemCatalog,
                          std::shared_ptr<IIapPersistence> iapPersistence,
                          std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory,
                          std::shared_ptr<ITimeProvider> timeProvider,
                          std::shared_ptr<ILocalTimeZone> localTimeZone, std::shared_ptr<IDisposer> disposer,
                          std::shared_ptr<ITransactionProcessor> transactionProcessor,
                          std::shared_ptr<IIapOfferUnlockModel> unlockModel, std::shared_ptr<ILogger> logger);

    // Subscribes to the unlock state. Until the offers are unlocked both claims stay closed and
    // the timer is not started. It is meant to run once, as a second call would double the
    // subscriptions.
    void Initialize() override;

    void GiveFreeCoins() override;
    // The ad was watched, so its coins are always granted. After a midnight reset the claim no
    // longer belongs to any day's count: it does not use up the new day's free claim.
    void GiveFreeAdCoins() override;
    engine::rx::ReadOnlyReactiveProperty<bool> CanCollectForAd() const override {
        return _canCollectForAdView;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> CanCollect() const override { return _canCollectView; }
    // Comes straight from the timer, which the constructor creates, so it can be read before
    // Initialize.
    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToCooldownReset() const override {
        return _refillTimer->SecondsLeft();
    }
    AdPlacement GetAdPlacement() const override { return AdPlacement::DailyFreeCoins; }
    engine::rx::ReadOnlyReactiveProperty<bool> NewNotificationVisible() const override {
        return _newNotificationVisibleView;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> IsUnlocked() const override {
        return _unlockModel->AreOffersUnlocked();
    }
    void DismissNewNotification(bool isViewed) override;

  private:
    // Restarts the countdown to the midnight after the last claim. Called at unlock and after each
    // claim.
    void StartTimer();
    // Sets the claim count back to zero and turns the notification on.
    void OnTimerReached();
    // Derives both claim flags from the count; no other code sets them, so the stored count stays
    // the one source of truth.
    void OnDailyRewardsCollectedChange(int collected);

    std::shared_ptr<IItemCatalog> _itemCatalog;
    std::shared_ptr<IIapPersistence> _iapPersistence;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<ILocalTimeZone> _localTimeZone;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ITransactionProcessor> _transactionProcessor;
    std::shared_ptr<IIapOfferUnlockModel> _unlockModel;
    std::shared_ptr<ILogger> _logger;
    // Made by the constructor's factory argument with the model's disposer as scope; the factory
    // itself is not kept.
    std::shared_ptr<ICountdownTimer> _refillTimer;
    // This flag and the two below start false, so nothing can be claimed or announced before the
    // unlock.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _canCollectForAd =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _canCollect =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _newNotificationVisible =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    // These views are built from the three properties above. Members are initialised in the order
    // of declaration, so they must stay below them.
    engine::rx::ReadOnlyReactiveProperty<bool> _canCollectForAdView;
    engine::rx::ReadOnlyReactiveProperty<bool> _canCollectView;
    engine::rx::ReadOnlyReactiveProperty<bool> _newNotificationVisibleView;
};

// The daily-rewards widget: title, claim button, ad button and notification icon.
class ShopDailyRewardsPresenter {
  public:
    // Declared here and defined below the presenter, because its base templates and OnCreated use
    // the finished class.
    class Factory;
    static constexpr float ToastSeconds = 1.5f;

    // Only stores and checks its dependencies; the view is left alone until Initialize.
    ShopDailyRewardsPresenter(
        std::shared_ptr<IShopDailyRewardsModel> model, std::shared_ptr<ShopDailyRewardsView> view,
        std::shared_ptr<IRewardedAdButtonPresenterFactory> rewardedAdButtonPresenterFactory,
        std::shared_ptr<IDisposer> disposer, std::shared_ptr<IToasterMessageModel> toasterMessageModel);

    // Binds the model to the view. The factory calls it after creation; code that builds a
    // presenter directly has to do so itself, and once, or each click would be handled twice.
    void Initialize();

    // "Daily Rewards" while the free claim is open, "Daily Bonus" while the ad claim is, else the
    // time to the reset: hours, and minutes in the last hour.
    static std::string DailyRewardsTitle(bool canCollect, bool canCollectForAd, double secondsLeft);

  private:
    std::shared_ptr<IShopDailyRewardsModel> _model;
    std::shared_ptr<ShopDailyRewardsView> _view;
    std::shared_ptr<IRewardedAdButtonPresenterFactory> _rewardedAdButtonPresenterFactory;
    // The scope of the subscriptions made in Initialize, also passed on to the ad button's
    // presenter.
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IToasterMessageModel> _toasterMessageModel;
};

// What callers depend on: give it a view and a disposer and get a presenter. The remaining
// dependencies are not the caller's concern.
class IShopDailyRewardsPresenterFactory
    : public virtual engine::di::IFactory<ShopDailyRewardsPresenter, std::shared_ptr<ShopDailyRewardsView>,
                                          std::shared_ptr<IDisposer>> {};

class ShopDailyRewardsPresenter::Factory
    : public CustomFactory<std::shared_ptr<ShopDailyRewardsView>, std::shared_ptr<IDisposer>,
                           ShopDailyRewardsPresenter, ShopDailyRewardsPresenter>,
      public IShopDailyRewardsPresenterFactory {
  public:
    using Interfaces = std::tuple<IShopDailyRewardsPresenterFactory>;
    using CustomFactory::CustomFactory;

  protected:
    // Runs after the presenter has been built, so Initialize finds its dependencies already
    // checked.
    void OnCreated(ShopDailyRewardsPresenter& created) override { created.Initialize(); }
};

}  // namespace qf
