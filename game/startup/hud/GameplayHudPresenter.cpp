/*
 * Connects the gameplay HUD to the settings panel and the ad banner. The constructor refuses
 * missing parts, Initialize then makes two subscriptions and hands them to the disposer, and every
 * later change comes in through those.
 */
#include "game/startup/hud/GameplayHudPresenter.h"

#include <stdexcept>
#include <utility>

#include "engine/ui/CanvasScaler.h"

namespace qf {

GameplayHudPresenter::GameplayHudPresenter(std::shared_ptr<GameplayHudView> view,
                                           std::shared_ptr<ISettingsPanelPresenter> settingsPanelPresenter,
                                           std::shared_ptr<IDisposer> disposer,
                                           std::shared_ptr<IMaxBanner> banner)
    : _view(std::move(view)),
      _settingsPanelPresenter(std::move(settingsPanelPresenter)),
      _disposer(std::move(disposer)),
      _banner(std::move(banner)) {
    if (!_view || !_settingsPanelPresenter || !_disposer || !_banner)
        throw std::invalid_argument("GameplayHudPresenter dependencies");
    // Runs after the null test above, since it dereferences the view. Initialize and
    // OnBannerShowing rely on it and use these parts unchecked.
    if (!_view->PauseButton() || !_view->CanvasAdjuster() ||
        !_view->CanvasAdjuster()->GetComponent<engine::ui::CanvasScaler>())
        throw std::logic_error("The gameplay HUD needs its pause button and a canvas adjuster with a scaler");
}

void GameplayHudPresenter::Initialize() {
    _disposer->Add(_view->PauseButton()->OnButtonClicked()->Subscribe(
        [presenter = _settingsPanelPresenter](const engine::rx::Unit&) { presenter->Open(); }));
    // The handler captures this, so the disposer has to end the subscription before the presenter
    // is destroyed.
    _disposer->Add(
        _banner->IsShowing()->Subscribe([this](const bool& showing) { OnBannerShowing(showing); }));
}

void GameplayHudPresenter::OnBannerShowing(bool showing) {
    CanvasAdjuster& adjuster = *_view->CanvasAdjuster();
    if (!showing) {
        // Empty padding takes back what an earlier banner had reserved.
        adjuster.SetExtraPadding({});
        return;
    }
    // The scaler's height as the adjuster has raised it for a tall screen.
    const float referenceHeight = adjuster.GetComponent<engine::ui::CanvasScaler>()->ReferenceResolution().y;
    const float height = _banner->GetHeightInCanvasPixels(referenceHeight, -1);
    // The cast drops the fraction, so a height of 120.7 reserves 120.
    adjuster.SetExtraPadding({0, 0, 0, static_cast<int>(height)});
}

}  // namespace qf
