/*
 * Mirrors the local ad network into scene objects: LateUpdate polls the network, shows or hides
 * the ad root and the banner, and passes the data on to ShowAd and ShowBanner. The one path back
 * is the close button, whose click SetNetwork ties to CloseAd. Fields left unset are skipped, so a
 * partly authored screen still runs.
 */
#include "game/ads/network/TestAdScreenView.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"

namespace qf {

void TestAdScreenView::DescribeFields(engine::scene::FieldList<TestAdScreenView>& fields) {
    fields.Add("_canvas", &TestAdScreenView::_canvas)
        .Add("_adRoot", &TestAdScreenView::_adRoot)
        .Add("_titleText", &TestAdScreenView::_titleText)
        .Add("_placementText", &TestAdScreenView::_placementText)
        .Add("_countdownText", &TestAdScreenView::_countdownText)
        .Add("_closeButton", &TestAdScreenView::_closeButton)
        .Add("_bannerRect", &TestAdScreenView::_bannerRect)
        .Add("_bannerImage", &TestAdScreenView::_bannerImage);
}

void TestAdScreenView::SetNetwork(std::shared_ptr<engine::services::LocalAdNetwork> network) {
    _network = std::move(network);
    // The old click subscription goes first; otherwise a click would still close the ad on the
    // former network. With a null network or no button the view stays unsubscribed.
    if (_closeClicks) _closeClicks->Dispose();
    _closeClicks = nullptr;
    if (!_network || !_closeButton) return;
    _closeClicks = _closeButton->OnClick()->Subscribe(
        [network = _network](const engine::rx::Unit&) { network->CloseAd(); });
}

void TestAdScreenView::LateUpdate() {
    const bool adShowing = _network && _network->IsAdShowing();
    if (_adRoot) _adRoot->GetGameObject().SetActive(adShowing);
    if (adShowing) {
        ShowAd(*_network->ShowingAd());
    } else {
        // No running countdown equals -1, so the next ad writes its texts even if it starts at the
        // second the last one ended on.
        _shownSeconds = -1;
    }
    const bool bannerVisible = _network && _network->IsBannerVisible();
    if (_bannerRect) _bannerRect->GetGameObject().SetActive(bannerVisible);
    if (bannerVisible) ShowBanner();
}

void TestAdScreenView::ShowAd(const engine::services::TestAdScreen& ad) {
    // Rounded up: 4.2 seconds left shows 5, and 0 appears only once the time is over.
    const int seconds = static_cast<int>(std::ceil(ad.SecondsLeft));
    const bool rewarded = ad.Format == engine::services::AdFormat::Rewarded;
    // Texts change once a second, not every frame.
    if (seconds == _shownSeconds && ad.RewardEarned == _shownReward) return;
    _shownSeconds = seconds;
    _shownReward = ad.RewardEarned;
    if (_titleText) _titleText->SetText(rewarded ? "Test ad: rewarded video" : "Test ad: interstitial");
    if (_placementText) _placementText->SetText("Placement " + ad.Placement + "\nUnit " + ad.AdUnitId);
    if (!_countdownText) return;
    if (seconds > 0) {
        _countdownText->SetText((rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s");
    } else {
        _countdownText->SetText(rewarded ? "Reward earned" : "Finished");
    }
}

void TestAdScreenView::ShowBanner() {
    auto banner = _network->VisibleBanner();
    if (!banner || !_bannerRect || !_canvas) return;
    const float scale = _canvas->ScaleFactor() > 0 ? _canvas->ScaleFactor() : 1.0f;
    // The network measures from the top left, the canvas from the bottom left.
    const float fromBottom =
        static_cast<float>(engine::device::Screen::Height()) - banner->Y - banner->Height;
    // fromBottom is the banner's lower edge in pixels: on a 1920 high screen, Y 1800 and height
    // 120 give 0. Dividing by the scale turns pixels into canvas units, so 640 pixels at scale 2
    // become 320.
    _bannerRect->SetAnchoredPosition({banner->X / scale, fromBottom / scale});
    _bannerRect->SetSizeDelta({banner->Width / scale, banner->Height / scale});
    if (_bannerImage) {
        _bannerImage->SetColor({banner->Color[0], banner->Color[1], banner->Color[2], banner->Color[3]});
    }
}

void TestAdScreenView::OnDestroy() {
    if (auto clicks = std::exchange(_closeClicks, nullptr)) clicks->Dispose();
}

}  // namespace qf
