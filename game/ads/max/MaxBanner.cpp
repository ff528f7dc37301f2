/*
 * Drives one banner through the ad network, from the first load to showing, hiding and measuring
 * it. Initialize subscribes to the network's events and then waits for the mediation start, which
 * triggers Load. Load creates the banner, or waits for a connection and calls itself again.
 * OnEvent turns the network's answers into the ready flag, a delayed retry or a revenue value.
 * Show depends on that ready flag, while the height methods ask the network directly.
 */
#include "game/ads/max/MaxBanner.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/device/Screen.h"
#include "engine/rx/Operators.h"
#include "engine/services/Services.h"
#include "game/foundation/extensions/StringExtensions.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

using engine::services::AdEventKind;
using engine::services::AdFormat;

MaxBanner::MaxBanner(std::shared_ptr<IMaxService> maxService,
                     std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                     std::shared_ptr<IMaxConfig> config, std::shared_ptr<IPlatformProvider> platformProvider,
                     std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer)
    : MaxBanner(std::move(maxService), std::move(connectionProvider), std::move(config),
                std::move(platformProvider), std::move(logger), std::move(disposer),
                engine::services::Services::AdNetwork()) {}

// Readiness starts as true in the editor, so Show passes its check there without a Loaded event;
// on a device it starts as false and waits for one.
MaxBanner::MaxBanner(std::shared_ptr<IMaxService> maxService,
                     std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                     std::shared_ptr<IMaxConfig> config, std::shared_ptr<IPlatformProvider> platformProvider,
                     std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer,
                     std::shared_ptr<engine::services::IAdNetwork> adNetwork)
    : _maxService(std::move(maxService)),
      _config(std::move(config)),
      _platformProvider(std::move(platformProvider)),
      _logger(logger->SetTag("Banner")),
      _disposer(std::move(disposer)),
      _adNetwork(std::move(adNetwork)),
      _waitSlot(std::move(connectionProvider), _disposer),
      _isReady(std::make_shared<engine::rx::ReactiveProperty<bool>>(_platformProvider->IsEditor())),
      _isShowing(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)),
      _revenue(std::make_shared<engine::rx::Subject<AdRevenueDto>>()) {
    if (!_maxService || !_config || !_adNetwork) throw std::invalid_argument("MaxBanner dependencies");
}

std::string MaxBanner::AdUnitIdentifier() const {
    return _config->BannerAdUnit().GetAdUnitId(*_platformProvider);
}

// A disabled unit or a blank id ends here without any subscription, so nothing is ever loaded for
// it.
void MaxBanner::Initialize() {
    if (!_config->BannerAdUnit().Enabled() || StringExtensions::IsNullOrWhitespace(AdUnitIdentifier()))
        return;
    // Subscribed before the start is awaited, so the events of the first load already have a
    // handler. The network reports all formats on one stream, hence the filter.
    _disposer->Add(_adNetwork->Events()->Subscribe([this](const engine::services::AdEvent& event) {
        if (event.Format == AdFormat::Banner) OnEvent(event);
    }));
    // The holder joins the disposer before it gets its subscription, so a scope that ends before
    // the mediation starts also ends this wait. First makes the start trigger a single Load.
    auto started = std::make_shared<engine::rx::SerialDisposable>();
    AddTo(started, _disposer);
    started->SetDisposable(engine::rx::First(engine::rx::Where(_maxService->IsInitialized(), [](bool value) {
                               return value;
                           }))->Subscribe([this](bool) { Load(); }));
}

// Runs at the start, after a reconnection and after each retry delay. Offline it creates nothing
// and keeps the current banner until the connection returns.
void MaxBanner::Load() {
    if (!_waitSlot.IsConnected()) {
        _waitSlot.WaitForConnection([this] { Load(); });
        return;
    }
    // One banner at a time: the one of the failed load goes before its successor comes.
    if (!_createdAdUnitId.empty()) _adNetwork->DestroyBanner(_createdAdUnitId);
    // The id is kept because the next Load needs it to destroy this banner. Colour and placement
    // are set again each time, since they are given per created banner.
    _createdAdUnitId = AdUnitIdentifier();
    _adNetwork->CreateBanner(_createdAdUnitId, _config->BannerPosition());
    const Color color = _config->BannerBgColor();
    _adNetwork->SetBannerBackgroundColor(_createdAdUnitId, color.r, color.g, color.b, color.a);
    _adNetwork->SetBannerPlacement(_createdAdUnitId, Placement);
}

void MaxBanner::OnEvent(const engine::services::AdEvent& event) {
    switch (event.Kind) {
        case AdEventKind::Loaded:
            _isReady->Set(true);
            break;
        case AdEventKind::LoadFailed: {
            _logger->Error("Ad failed to load", "ErrorInfo: " + event.Error.ToString());
            // The interval is read before the count goes up, so the first failure uses index 0 and
            // the second index 1.
            const int seconds = _config->GetRetryInterval(_retryAttempt);
            ++_retryAttempt;
            _waitSlot.WaitSeconds(seconds, [this] { Load(); });
            break;
        }
        case AdEventKind::RevenuePaid:
            _revenue->OnNext(AdRevenueDto{event.Info.Revenue, event.Info.NetworkName,
                                          event.Info.AdUnitIdentifier, event.Info.Placement});
            break;
        default:
            break;
    }
}

// A call before the banner is ready is logged and dropped, not queued: the caller has to ask again
// once IsReady turns true.
void MaxBanner::Show() {
    if (!_isReady->Value()) {
        _logger->Error("Trying to show Ad when it's not ready!");
        return;
    }
    _adNetwork->ShowBanner(AdUnitIdentifier());
    _isShowing->Set(true);
}

void MaxBanner::Hide() {
    _adNetwork->HideBanner(AdUnitIdentifier());
    _isShowing->Set(false);
}

float MaxBanner::GetHeightInUnits(float width) const { return _adNetwork->GetAdaptiveBannerHeight(width); }

// The width argument is ignored; -1 goes to the network in its place. At 440 dpi the density is
// 2.75, rounded to 3, so a height of 50 units gives 150 pixels. At 400 dpi the 2.5 rounds to 2 and
// gives 100.
float MaxBanner::GetHeightInPixels(float) const {
    // Dots per inch over 160, to the nearest whole number with halves to the even one.
    const float density = std::nearbyint(engine::device::Screen::Dpi() / 160.0f);
    return GetHeightInUnits(-1) * density;
}

// Scales by the ratio of canvas to screen height: a banner of 120 pixels on a screen 2400 high
// takes 120 * (1920 / 2400) = 96 in a canvas 1920 high.
float MaxBanner::GetHeightInCanvasPixels(float canvasHeight, float width) const {
    const int screenHeight = engine::device::Screen::Height();
    // A minimised window has no height: no room to leave, rather than a division by zero.
    if (screenHeight <= 0) return 0;
    return GetHeightInPixels(width) * (canvasHeight / static_cast<float>(screenHeight));
}

engine::services::BannerLayout MaxBanner::GetBannerLayout() const {
    return _adNetwork->GetBannerLayout(AdUnitIdentifier());
}

}  // namespace qf
