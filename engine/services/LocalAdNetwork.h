#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/IAdNetwork.h"
#include "engine/services/Journal.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How one format answers; "interstitial", "rewarded" and "banner" of the "ads" section of
// script.json, e.g. {"ads": {"rewarded": {"fill": true, "reward": true, "adSeconds": 2}}}.
struct AdFormatScript {
    // False: every load fails with no fill.
    bool Fill = true;
    // The first this many loads fail even when Fill is set.
    int FailLoads = 0;
    double LoadSeconds = 0.5;
    double Revenue = 0.01;
    std::string NetworkName = "LocalNetwork";
    // Full-screen: how long the test ad runs before it may pay; headless it then closes itself.
    double AdSeconds = 5;
    // Rewarded, headless: true lets the ad run to its end and pay, false closes it before.
    bool Reward = true;
    // Full-screen: Show answers with a display failure.
    bool DisplayFails = false;
    // Banner: the adaptive height in density-independent units.
    double HeightUnits = 50;

    static AdFormatScript From(const StandInScript& script);
};

struct AdNetworkScript {
    bool InitSucceeds = true;
    double InitSeconds = 0;
    AdFormatScript Interstitial;
    AdFormatScript Rewarded;
    AdFormatScript Banner;

    static AdNetworkScript From(const StandInScript& script);
    const AdFormatScript& For(AdFormat format) const;
};

// The full-screen test ad on the screen right now.
struct TestAdScreen {
    AdFormat Format = AdFormat::Interstitial;
    std::string AdUnitId;
    std::string Placement;
    // Until the ad has run to its end; 0 from then on.
    double SecondsLeft = 0;
    bool Rewarded = false;
};

// The banner on the screen right now, in screen pixels from the top left.
struct TestBannerScreen {
    std::string AdUnitId;
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    float Color[4] = {0, 0, 0, 1};
};

// The mediation stand-in: every call and every notification is one JSON line in "ads.jsonl" of
// the backend folder. Waits run on real time. Headless, a full-screen ad closes itself after its
// scripted time; interactive (a window), it stays until CloseAd, and a rewarded one pays only
// when it ran to the end.
class LocalAdNetwork : public IAdNetwork {
  public:
    static constexpr const char* CallsFileName = "ads.jsonl";

    static std::shared_ptr<LocalAdNetwork> InFolder(const std::filesystem::path& folder,
                                                    UtcClock clock = SystemUtcClock());

    LocalAdNetwork(AdNetworkScript script, std::shared_ptr<IJournal> calls);
    ~LocalAdNetwork() override;

    void SetHasUserConsent(bool hasConsent) override;
    void SetSdkKey(std::string_view sdkKey) override;
    void SetUserId(std::string_view userId) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    rx::Observable<rx::Unit> OnSdkInitialized() const override;
    void ShowMediationDebugger() override;
    void SetDataProcessingOptions(const std::vector<std::string>& options) override;

    rx::Observable<AdEvent> Events() const override;

    void Load(AdFormat format, std::string_view adUnitId) override;
    bool IsReady(AdFormat format, std::string_view adUnitId) const override;
    void Show(AdFormat format, std::string_view adUnitId, std::string_view placement) override;

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, float r, float g, float b, float a) override;
    void SetBannerPlacement(std::string_view adUnitId, std::string_view placement) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;
    void DestroyBanner(std::string_view adUnitId) override;
    float GetAdaptiveBannerHeight(float width) const override;
    BannerLayout GetBannerLayout(std::string_view adUnitId) const override;

    // The test ad's screen: a window sets it, so that ads wait for the player's close.
    void SetInteractive(bool interactive);
    bool IsInteractive() const;
    std::optional<TestAdScreen> ShowingAd() const;
    // The close button of the test ad; nothing when none shows.
    void CloseAd();
    std::optional<TestBannerScreen> VisibleBanner() const;

    AdNetworkScript& Script();

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine::services
