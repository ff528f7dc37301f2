#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rx/Observable.h"

namespace engine::services {

// The ad formats of the mediation service.
enum class AdFormat : int { Interstitial = 0, Rewarded = 1, Banner = 2 };

const char* ToString(AdFormat format);

// Where a banner is anchored on the screen.
enum class BannerPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

const char* ToString(BannerPosition position);
std::optional<BannerPosition> ParseBannerPosition(std::string_view name);

// What the service knows of one ad: its unit, the network that filled it, the placement it was
// shown for and what the impression earned (USD).
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0;
};

struct AdErrorInfo {
    int Code = 0;
    std::string Message;

    // "Code: 204, Message: No fill"
    std::string ToString() const;
};

enum class AdEventKind : int {
    Loaded = 0,
    LoadFailed = 1,
    Displayed = 2,
    DisplayFailed = 3,
    Hidden = 4,
    RevenuePaid = 5,
    RewardReceived = 6,
};

const char* ToString(AdEventKind kind);

// One notification of the service. Error is set for LoadFailed and DisplayFailed.
struct AdEvent {
    AdFormat Format = AdFormat::Interstitial;
    AdEventKind Kind = AdEventKind::Loaded;
    AdInfo Info;
    AdErrorInfo Error;
};

// A banner's rectangle on the screen, in the service's density-independent units.
struct BannerLayout {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    bool operator==(const BannerLayout&) const = default;
};

// The ad-mediation service: start-up, full-screen ads per unit, banners. Notifications arrive on the
// main thread on a later frame, never inside the call that caused them.
class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;

    virtual void SetHasUserConsent(bool hasConsent) = 0;
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    // One value when the service has started.
    virtual rx::Observable<rx::Unit> OnSdkInitialized() const = 0;
    virtual void ShowMediationDebugger() = 0;
    // The data-processing options of the audience network that sits beside the mediation.
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;

    // Every notification of every format.
    virtual rx::Observable<AdEvent> Events() const = 0;

    // Interstitial and Rewarded.
    virtual void Load(AdFormat format, std::string_view adUnitId) = 0;
    virtual bool IsReady(AdFormat format, std::string_view adUnitId) const = 0;
    virtual void Show(AdFormat format, std::string_view adUnitId, std::string_view placement) = 0;

    // Banners: creating one loads it.
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, float r, float g, float b, float a) = 0;
    virtual void SetBannerPlacement(std::string_view adUnitId, std::string_view placement) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;
    virtual void DestroyBanner(std::string_view adUnitId) = 0;
    // The adaptive banner height for that width; -1 is the full screen width.
    virtual float GetAdaptiveBannerHeight(float width) const = 0;
    virtual BannerLayout GetBannerLayout(std::string_view adUnitId) const = 0;
};

}  // namespace engine::services
