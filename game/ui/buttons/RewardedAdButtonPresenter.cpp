/*
 * Connects an ad button to the ad service and runs a reward action after a successful ad.
 * SetupSubscriptions ties the service's state to the button and the button's clicks to OnClicked,
 * with the subscriptions owned by the disposer. OnClicked starts PlayAd unless _isPlaying is set.
 */
#include "game/ui/buttons/RewardedAdButtonPresenter.h"

#include <stdexcept>
#include <utility>

#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/ui/formatting/LocalizedTerms.h"

namespace qf {

RewardedAdButtonPresenter::RewardedAdButtonPresenter(
    std::shared_ptr<IAdButton> button, AdPlacement adPlacement, std::function<void()> ifSucceedAction,
    std::shared_ptr<IDisposer> disposer, std::shared_ptr<IAdService> adService,
    std::shared_ptr<IToasterMessageModel> toasterMessageModel, std::shared_ptr<ILogger> logger)
    : _button(std::move(button)),
      _adPlacement(adPlacement),
      _ifSucceedAction(std::move(ifSucceedAction)),
      _disposer(std::move(disposer)),
      _adService(std::move(adService)),
      _toasterMessageModel(std::move(toasterMessageModel)),
      _logger(std::move(logger)) {
    // The checks read the members because the parameters have already been moved from. The logger
    // and the reward action may be empty.
    if (!_button) throw std::invalid_argument("button");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_adService) throw std::invalid_argument("adService");
    if (!_toasterMessageModel) throw std::invalid_argument("toasterMessageModel");
}

// Kept out of the constructor because shared_from_this needs a shared_ptr that already owns the
// object.
void RewardedAdButtonPresenter::SetupSubscriptions() {
    const std::shared_ptr<RewardedAdButtonPresenter> self = shared_from_this();
    AddTo(_adService->RewardedAdState()->Subscribe(
              [self](const VideoAdState& state) { self->_button->SetAdState(state); }),
          *_disposer);
    AddTo(_adService->IsRewardedAdAvailable()->Subscribe(
              [self](const bool& available) { self->_button->SetInteractable(available); }),
          *_disposer);
    AddTo(_button->OnButtonClicked()->Subscribe([self](const engine::rx::Unit&) { self->OnClicked(); }),
          *_disposer);
    AddTo(_button->OnButtonClickedNonInteractable()->Subscribe([self](const engine::rx::Unit&) {
        self->_toasterMessageModel->Show(LocalizedTerms::ad_video_state_message_no_internet(), ToastSeconds);
    }),
          *_disposer);
}

void RewardedAdButtonPresenter::OnClicked() {
    if (_isPlaying) return;
    PlayAd().Forget();
}

engine::task::Task<> RewardedAdButtonPresenter::PlayAd() {
    // Held in the coroutine so that the presenter outlives the wait for the ad, even if its
    // subscriptions are disposed meanwhile.
    const std::shared_ptr<RewardedAdButtonPresenter> self = shared_from_this();
    _isPlaying = true;
    // Clears the flag however the coroutine ends, an exception included. Being declared after
    // self, it is destroyed first, while the presenter it refers to still exists.
    struct PlayingFlag {
        bool& playing;
        ~PlayingFlag() { playing = false; }
    } flag{_isPlaying};
    auto play = _adService->PlayRewardedAd(_adPlacement);
    const AdResult result = co_await play;
    // The flag is still set while the action runs, so a click raised from inside it starts no
    // second ad.
    if (result == AdResult::Success && _ifSucceedAction) _ifSucceedAction();
}

}  // namespace qf
