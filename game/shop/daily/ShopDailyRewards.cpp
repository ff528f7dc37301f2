/*
 * Runs the daily coin claims and the widget that shows them. The model derives two flags, free
 * claim and ad claim, from the number of claims kept in persistence, and a countdown sets that
 * number back to zero at local midnight. A claim goes through persistence, then the transaction,
 * then a restart of the countdown. The presenter turns the flags and the remaining seconds into
 * buttons, icon and title, and sends clicks back to the model. Neither half does anything before
 * its Initialize has run.
 */
#include "game/shop/daily/ShopDailyRewards.h"

#include <cmath>
#include <stdexcept>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/economy/transactions/TransactionData.h"
#include "game/foundation/reactive/ReactiveExtensions.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/panels/ShopViews.h"
#include "game/ui/formatting/Formatter.h"
#include "game/ui/formatting/InlineSprites.h"

namespace qf {

ShopDailyRewardsModel::ShopDailyRewardsModel(
    std::shared_ptr<IItemCatalog> itemCatalog, std::shared_ptr<IIapPersistence> iapPersistence,
    std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory,
    std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<ILocalTimeZone> localTimeZone,
    std::shared_ptr<IDisposer> disposer, std::shared_ptr<ITransactionProcessor> transactionProcessor,
    std::shared_ptr<IIapOfferUnlockModel> unlockModel, std::shared_ptr<ILogger> logger)
    : _itemCatalog(std::move(itemCatalog)),
      _iapPersistence(std::move(iapPersistence)),
      _timeProvider(std::move(timeProvider)),
      _localTimeZone(std::move(localTimeZone)),
      _disposer(std::move(disposer)),
      _transactionProcessor(std::move(transactionProcessor)),
      _unlockModel(std::move(unlockModel)),
      _logger(logger ? logger->SetTag("ShopDailyRewardsModel") : nullptr),
      _canCollectForAdView(engine::rx::ToReadOnly(_canCollectForAd)),
      _canCollectView(engine::rx::ToReadOnly(_canCollect)),
      _newNotificationVisibleView(engine::rx::ToReadOnly(_newNotificationVisible)) {
    // A null logger is let through by the initialiser list as a null member, so it is reported
    // here with the others and not dereferenced.
    if (!_itemCatalog || !_iapPersistence || !countdownTimerFactory || !_timeProvider || !_localTimeZone ||
        !_disposer || !_transactionProcessor || !_unlockModel || !_logger)
        throw std::invalid_argument("ShopDailyRewardsModel: a dependency is missing");
    _logger->SetIsEnabled(true);
    // Created here and not in Initialize, because SecondsLeftToCooldownReset goes through the
    // timer and may be read before the offers are unlocked.
    _refillTimer = countdownTimerFactory->Create(TimeType::Real, _disposer);
}

void ShopDailyRewardsModel::Initialize() {
    // Everything below waits for the first time the offers are unlocked. First ends the stream
    // after that one value, so a later change of the unlock state cannot subscribe a second time.
    AddTo(engine::rx::First(IfTrue(_unlockModel->AreOffersUnlocked()))->Subscribe([this](bool) {
        // Subscribed before StartTimer, so that an expiry caused by starting with zero seconds is
        // not missed.
        AddTo(_refillTimer->OnExpire()->Subscribe([this](const engine::rx::Unit&) { OnTimerReached(); }),
              *_disposer);
        AddTo(_iapPersistence->DailyRewardsCollected()->Subscribe(
                  [this](int collected) { OnDailyRewardsCollectedChange(collected); }),
              *_disposer);
        StartTimer();
        // Comes last because it reads _canCollect, which the subscription to the count sets. A tab
        // already viewed today keeps its icon off after a restart.
        _newNotificationVisible->Set(!_iapPersistence->TabViewed() && _canCollect->Value());
    }),
          *_disposer);
}

// Maps the count to the open claim: 0 opens the free one, 1 the ad one, and 2 or more neither,
// until the timer sets the count back to 0.
void ShopDailyRewardsModel::OnDailyRewardsCollectedChange(int collected) {
    if (collected == 0) {
        _canCollectForAd->Set(false);
        _canCollect->Set(true);
    } else {
        _canCollectForAd->Set(collected == 1);
        _canCollect->Set(false);
    }
}

// Works from the stored time of the last claim, so the countdown is right after a restart of the
// game and can be started again at any moment.
void ShopDailyRewardsModel::StartTimer() {
    const auto last = _iapPersistence->LastDailyRewardCollectedLocal();
    if (last == engine::time::DateTimeOffset::MinValue) {
        // Never claimed: the claims are open now.
        _refillTimer->StartFromNow(0);
        return;
    }
    const auto midnight = _localTimeZone->MidnightAfter(last);
    // With a last claim at 18:00 and the time now 20:00, midnight is four hours away and the timer
    // gets 14400 seconds. If that midnight has passed, the difference is negative.
    _refillTimer->StartFromNow((midnight - _timeProvider->UtcNow()).TotalSeconds());
}

void ShopDailyRewardsModel::OnTimerReached() {
    // Writing the count is enough to reopen the free claim: the subscription made in Initialize
    // passes it to OnDailyRewardsCollectedChange.
    _iapPersistence->DailyRewardsCollected()->Set(0);
    DismissNewNotification(false);
}

// Works both ways: true stores the tab as viewed and hides the icon, false stores it as not viewed
// and shows the icon again, as the midnight reset does.
void ShopDailyRewardsModel::DismissNewNotification(bool isViewed) {
    _iapPersistence->SetTabViewed(isViewed);
    _newNotificationVisible->Set(!isViewed);
}

void ShopDailyRewardsModel::GiveFreeCoins() {
    // The button may be pressed before the view has followed a state change, so the model checks
    // for itself and grants nothing when the claim is closed.
    if (!_canCollect->Value()) {
        _logger->Error("Tried to Grant DailyReward when not allowed");
        return;
    }
    // Recorded before StartTimer runs, since StartTimer reads the time of the last claim back from
    // persistence.
    _iapPersistence->DailyRewardCollected();
    _transactionProcessor->Process(TransactionData::DailyRewardFreeCoin(_itemCatalog->Coin20Dto()));
    StartTimer();
    DismissNewNotification(true);
}

void ShopDailyRewardsModel::GiveFreeAdCoins() {
    if (_canCollectForAd->Value()) {
        // Counted only while the ad claim is open; otherwise the count stays as it is, the error
        // is logged, and the coins below are still granted.
        _iapPersistence->DailyRewardCollected();
    } else {
        _logger->Error("Tried to Grant DailyRewardAd while was not allowed.");
    }
    _transactionProcessor->Process(
        TransactionData::RewardedAd(AdPlacement::DailyFreeCoins, _itemCatalog->Coin20Dto()));
    StartTimer();
    DismissNewNotification(true);
}

ShopDailyRewardsPresenter::ShopDailyRewardsPresenter(
    std::shared_ptr<IShopDailyRewardsModel> model, std::shared_ptr<ShopDailyRewardsView> view,
    std::shared_ptr<IRewardedAdButtonPresenterFactory> rewardedAdButtonPresenterFactory,
    std::shared_ptr<IDisposer> disposer, std::shared_ptr<IToasterMessageModel> toasterMessageModel)
    : _model(std::move(model)),
      _view(std::move(view)),
      _rewardedAdButtonPresenterFactory(std::move(rewardedAdButtonPresenterFactory)),
      _disposer(std::move(disposer)),
      _toasterMessageModel(std::move(toasterMessageModel)) {
    if (!_model || !_view || !_rewardedAdButtonPresenterFactory || !_disposer || !_toasterMessageModel)
        throw std::invalid_argument("ShopDailyRewardsPresenter: a dependency is missing");
}

void ShopDailyRewardsPresenter::Initialize() {
    // The callbacks copy these pointers and do not capture this, so they hold view and model
    // themselves and do not depend on the presenter object.
    auto view = _view;
    auto model = _model;
    IDisposer& scope = *_disposer;
    AddTo(_model->IsUnlocked()->Subscribe([view](bool unlocked) { view->SetVisible(unlocked); }), scope);
    // Both flags are handled together because the two buttons share one place. Free claim open:
    // claim button active, icon on. Ad claim open: ad button instead. Neither: claim button shown
    // but inactive.
    AddTo(engine::rx::CombineLatest(_model->CanCollect(), _model->CanCollectForAd(),
                                    [](bool canCollect, bool canCollectForAd) {
                                        return std::pair<bool, bool>(canCollect, canCollectForAd);
                                    })
              ->Subscribe([view](const std::pair<bool, bool>& state) {
                  const auto [canCollect, canCollectForAd] = state;
                  view->AdButton().SetVisible(canCollectForAd);
                  view->ClaimButton().SetVisible(!canCollectForAd);
                  view->ClaimButton().SetInteractable(canCollect);
                  view->SetNotificationIconVisible(canCollect);
              }),
          scope);
    // The pointer to the ad button shares ownership with the view, so whoever holds the button
    // keeps the whole view alive. The model decides what a watched ad grants; the presenter just
    // forwards the callback.
    _rewardedAdButtonPresenterFactory->Create(
        std::shared_ptr<IAdButton>(_view, &_view->AdButton()), _model->GetAdPlacement(),
        [model] { model->GiveFreeAdCoins(); }, _disposer);
    AddTo(_view->ClaimButton().OnButtonClicked()->Subscribe(
              [model](const engine::rx::Unit&) { model->GiveFreeCoins(); }),
          scope);
    auto toaster = _toasterMessageModel;
    // An inactive claim button still reports clicks, and answers them by telling the player when
    // to return. This happens after both claims are used up, when it is visible but not
    // interactable.
    AddTo(
        _view->ClaimButton().OnButtonClickedNonInteractable()->Subscribe([toaster](const engine::rx::Unit&) {
            toaster->Show("Come back tomorrow for more free coins.", ToastSeconds);
        }),
        scope);
    // The claim state takes part too, so a reset at midnight shows at once, not at the next tick.
    AddTo(engine::rx::CombineLatest(_model->CanCollect(), _model->CanCollectForAd(),
                                    _model->SecondsLeftToCooldownReset(), &DailyRewardsTitle)
              ->Subscribe([view](const std::string& title) { view->SetDailyRewardsText(title); }),
          scope);
}

// The order of the tests matters: an open claim wins over the countdown, so the seconds are not
// looked at until both claims are closed.
std::string ShopDailyRewardsPresenter::DailyRewardsTitle(bool canCollect, bool canCollectForAd,
                                                         double secondsLeft) {
    if (canCollect) return "Daily Rewards";
    if (canCollectForAd) return "Daily Bonus";
    if (secondsLeft < 3600) {
        // Whole hours would read "0h" for the whole last hour.
        const int minutes = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0) / 60.0));
        return "Daily Rewards in  " + InlineSprites::Watch() + std::to_string(minutes) + "m";
    }
    return "Daily Rewards in  " + Formatter::ShorTime(secondsLeft, true);
}

}  // namespace qf
