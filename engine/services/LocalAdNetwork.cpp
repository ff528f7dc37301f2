/*
 * Simulates an ad network from a script, journalling the game's requests and the events that
 * answer them. A request changes the shared State or schedules an action for a later frame, and
 * that action reports through Emit, which writes the journal and then notifies subscribers.
 * Full-screen ads go from Load to Show and are then followed frame by frame until they close;
 * banners load when created and have their own visibility. Loads succeed only once InitializeSdk
 * has finished with a key set. Scheduled actions hold the State weakly, so destroying the network
 * silently ends whatever is still pending.
 */
#include "engine/services/LocalAdNetwork.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/device/Screen.h"
#include "engine/rx/Subject.h"
#include "engine/task/Awaiters.h"
#include "engine/task/Scheduler.h"

namespace engine::services {

namespace {

// One table serves both directions, so a name written by ToString parses back to the same
// position. A position added to the enum needs an entry here too, or ToString falls back to
// "BottomCenter".
constexpr std::array<std::pair<BannerPosition, const char*>, 9> BannerPositionNames{{
    {BannerPosition::TopLeft, "TopLeft"},
    {BannerPosition::TopCenter, "TopCenter"},
    {BannerPosition::TopRight, "TopRight"},
    {BannerPosition::Centered, "Centered"},
    {BannerPosition::CenterLeft, "CenterLeft"},
    {BannerPosition::CenterRight, "CenterRight"},
    {BannerPosition::BottomLeft, "BottomLeft"},
    {BannerPosition::BottomCenter, "BottomCenter"},
    {BannerPosition::BottomRight, "BottomRight"},
}};

constexpr int NoFillCode = 204;
constexpr int NotInitializedCode = -1;
constexpr int NotReadyCode = -24;
// Used both for an ad blocked by another on the screen and for a scripted display failure; only
// the message tells them apart.
constexpr int DisplayFailedCode = -23;

// Pixels per density-independent unit.
float Density() { return device::Screen::Dpi() / 160.0f; }

// The same clock that RunAfterSeconds waits on, so due times and delays agree.
double RealNow() { return task::Scheduler::Current().Elapsed(time::TimeType::Real); }

// The action is taken by value because it must live in the coroutine until the wait ends. With 0
// seconds it runs on the next frame; with 2 it runs one frame and then two seconds later.
task::Task<> RunAfterSeconds(double seconds, std::function<void()> action) {
    // A later frame in any case: a notification never arrives inside the call that caused it.
    auto next = task::NextFrame();
    co_await next;
    if (seconds > 0) {
        auto delay = task::Delay(static_cast<float>(seconds), time::TimeType::Real);
        co_await delay;
    }
    action();
}

// Nothing is returned to cancel the action with, so the action itself must check that what it
// works on still exists.
void AfterSeconds(double seconds, std::function<void()> action) {
    RunAfterSeconds(seconds, std::move(action)).Forget();
}

}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Interstitial";
}

const char* ToString(BannerPosition position) {
    for (const auto& [value, name] : BannerPositionNames) {
        if (value == position) return name;
    }
    return "BottomCenter";
}

// The match is exact, including case: "TopLeft" is found, "topleft" gives nullopt.
std::optional<BannerPosition> ParseBannerPosition(std::string_view name) {
    for (const auto& [value, text] : BannerPositionNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

// Emit uses these names as the call names in the journal, so changing one changes what readers of
// the journal must look for.
const char* ToString(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded:
            return "Loaded";
        case AdEventKind::LoadFailed:
            return "LoadFailed";
        case AdEventKind::Displayed:
            return "Displayed";
        case AdEventKind::DisplayFailed:
            return "DisplayFailed";
        case AdEventKind::Hidden:
            return "Hidden";
        case AdEventKind::RevenuePaid:
            return "RevenuePaid";
        case AdEventKind::RewardReceived:
            return "RewardReceived";
    }
    return "Loaded";
}

// Code 204 with message "No fill" gives "Code: 204, Message: No fill".
std::string AdErrorInfo::ToString() const {
    return "Code: " + std::to_string(Code) + ", Message: " + Message;
}

// Each field's default is passed as the fallback for its own key, so the defaults stay in one
// place, the struct.
AdFormatScript AdFormatScript::From(const StandInScript& script) {
    AdFormatScript result;
    result.Fill = script.Bool("fill", result.Fill);
    result.FailLoads = script.NonNegativeInt("failLoads", result.FailLoads);
    result.LoadSeconds = script.NonNegativeNumber("loadSeconds", result.LoadSeconds);
    result.Revenue = script.NonNegativeNumber("revenue", result.Revenue);
    result.NetworkName = script.String("networkName", result.NetworkName);
    result.AdSeconds = script.NonNegativeNumber("adSeconds", result.AdSeconds);
    result.Reward = script.Bool("reward", result.Reward);
    result.DisplayFails = script.Bool("displayFails", result.DisplayFails);
    result.HeightUnits = script.NonNegativeNumber("heightUnits", result.HeightUnits);
    return result;
}

AdNetworkScript AdNetworkScript::From(const StandInScript& script) {
    AdNetworkScript result;
    result.InitSucceeds = script.Bool("initSucceeds", result.InitSucceeds);
    result.InitSeconds = script.NonNegativeNumber("initSeconds", result.InitSeconds);
    result.Interstitial = AdFormatScript::From(script.Child("interstitial"));
    result.Rewarded = AdFormatScript::From(script.Child("rewarded"));
    result.Banner = AdFormatScript::From(script.Child("banner"));
    return result;
}

// Interstitial leaves the switch and shares the final return, which also covers a value outside
// the enum.
const AdFormatScript& AdNetworkScript::For(AdFormat format) const {
    switch (format) {
        case AdFormat::Rewarded:
            return Rewarded;
        case AdFormat::Banner:
            return Banner;
        case AdFormat::Interstitial:
            break;
    }
    return Interstitial;
}

// Everything the delayed actions need, kept apart from the network object. The network holds the
// owning pointer; an action locks its weak one for as long as it runs.
struct LocalAdNetwork::State {
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        std::string placement;
        // The moment on the real clock when the ad has run to its end. It does not close an ad in
        // interactive mode.
        double dueTime = 0;
        bool rewardGranted = false;
        // Set by CloseAd and acted on by RunFullScreenAd in a later frame.
        bool closeRequested = false;
    };

    struct Banner {
        BannerPosition position = BannerPosition::BottomCenter;
        std::array<float, 4> color{0, 0, 0, 1};
        std::string placement;
        bool loaded = false;
        bool visible = false;
        // Tells apart banners created one after another under the same ad unit id.
        std::uint64_t generation = 0;
    };

    // Read at the moment a value is needed, so a change made through Script() also reaches
    // requests whose answer is still due.
    AdNetworkScript script;
    std::shared_ptr<IJournal> calls;
    std::shared_ptr<rx::Subject<rx::Unit>> sdkInitialized = std::make_shared<rx::Subject<rx::Unit>>();
    std::shared_ptr<rx::Subject<AdEvent>> events = std::make_shared<rx::Subject<AdEvent>>();
    bool hasUserConsent = false;
    bool sdkKeySet = false;
    std::string userId;
    bool initializeCalled = false;
    bool initialized = false;
    // A set, so two loads of the same unit still give one ad: after one Show the unit must be
    // loaded again.
    std::set<std::pair<AdFormat, std::string>, std::less<>> ready;
    // Counted per format, not per ad unit: interstitial units share one count.
    std::map<AdFormat, int> loadsStarted;
    // At most one full-screen ad at a time, whether interstitial or rewarded.
    std::optional<Showing> showing;
    // The transparent comparison lets the banner methods look up a string_view without building a
    // string.
    std::map<std::string, Banner, std::less<>> banners;
    std::uint64_t nextGeneration = 1;
    bool interactive = false;

    // Counts the attempt as well as judging it, so it must be called exactly once per load. With
    // FailLoads at 2, attempts 1 and 2 fail and attempt 3 fills, provided Fill is on. Attempts
    // also count while Fill is off.
    bool LoadFills(AdFormat format) {
        const int attempt = ++loadsStarted[format];
        const auto& answer = script.For(format);
        return answer.Fill && attempt > answer.FailLoads;
    }

    AdInfo InfoFor(AdFormat format, std::string_view adUnitId, std::string_view placement) const {
        AdInfo info;
        info.AdUnitIdentifier = std::string(adUnitId);
        info.NetworkName = script.For(format).NetworkName;
        info.Placement = std::string(placement);
        info.Revenue = script.For(format).Revenue;
        return info;
    }

    // The journal entry is built first because info and error are moved into the event afterwards.
    // Subscribers run inside OnNext and may call back into the network, so a caller sets its state
    // before Emit and must not rely on older references after it.
    void Emit(AdFormat format, AdEventKind kind, AdInfo info, AdErrorInfo error = {}) {
        nlohmann::ordered_json args;
        args["format"] = ToString(format);
        args["adUnitId"] = info.AdUnitIdentifier;
        if (!info.Placement.empty()) args["placement"] = info.Placement;
        if (kind == AdEventKind::RevenuePaid) {
            args["revenue"] = info.Revenue;
            args["networkName"] = info.NetworkName;
        }
        if (kind == AdEventKind::LoadFailed || kind == AdEventKind::DisplayFailed) {
            args["code"] = error.Code;
            args["message"] = error.Message;
        }
        calls->Record(ToString(kind), std::move(args));
        AdEvent event;
        event.Format = format;
        event.Kind = kind;
        event.Info = std::move(info);
        event.Error = std::move(error);
        events->OnNext(event);
    }

    static task::Task<> RunFullScreenAd(std::weak_ptr<State> weak);

    static nlohmann::ordered_json UnitArgs(AdFormat format, std::string_view adUnitId) {
        nlohmann::ordered_json args;
        args["format"] = ToString(format);
        args["adUnitId"] = std::string(adUnitId);
        return args;
    }
};

// One full-screen ad from its display to its hide. Each frame it looks whether the ad ran to its
// end (the reward is earned then) and whether it is closed: by the player in a window, by itself
// at the end when headless.
task::Task<> LocalAdNetwork::State::RunFullScreenAd(std::weak_ptr<State> weak) {
    for (;;) {
        auto next = task::NextFrame();
        co_await next;
        // Locked anew each frame and released at the end of the pass, so an ad left open does not
        // keep the State alive.
        auto state = weak.lock();
        if (!state || !state->showing) co_return;
        auto& showing = *state->showing;
        const bool ranToEnd = RealNow() >= showing.dueTime;
        const bool rewarded = showing.format == AdFormat::Rewarded;
        // The reward is given once, and only if no close was asked for before the end was reached.
        // In interactive mode running to the end is enough; otherwise the script's Reward must be
        // on as well.
        if (ranToEnd && rewarded && !showing.rewardGranted && !showing.closeRequested &&
            (state->interactive || state->script.Rewarded.Reward)) {
            showing.rewardGranted = true;
            state->Emit(showing.format, AdEventKind::RewardReceived,
                        state->InfoFor(showing.format, showing.adUnitId, showing.placement));
            if (!state->showing) co_return;
        }
        // Read again from the state, because a reward handler may have called CloseAd; the ad then
        // closes in this same pass. Without a request, an interactive ad stays open past its end.
        const bool closes = state->showing->closeRequested || (!state->interactive && ranToEnd);
        if (!closes) continue;
        // Copied and then cleared before the events go out: a Hidden handler can call Show at
        // once, and this coroutine returns without touching the new ad.
        const Showing ended = *state->showing;
        state->showing.reset();
        const AdInfo info = state->InfoFor(ended.format, ended.adUnitId, ended.placement);
        // Revenue is reported at closing, just before Hidden, even for an ad closed early.
        state->Emit(ended.format, AdEventKind::RevenuePaid, info);
        state->Emit(ended.format, AdEventKind::Hidden, info);
        co_return;
    }
}

// The settings come from the "ads" section of the folder's script, and the journal is written to
// the same folder.
std::shared_ptr<LocalAdNetwork> LocalAdNetwork::InFolder(const std::filesystem::path& folder,
                                                         UtcClock clock) {
    return std::make_shared<LocalAdNetwork>(
        AdNetworkScript::From(StandInScript(folder, "ads")),
        std::make_shared<JsonLinesJournal>(folder / CallsFileName, clock));
}

LocalAdNetwork::LocalAdNetwork(AdNetworkScript script, std::shared_ptr<IJournal> calls)
    : _state(std::make_shared<State>()) {
    // Refused here because the request methods write to the journal without checking it.
    if (!calls) throw std::invalid_argument("calls");
    _state->script = std::move(script);
    _state->calls = std::move(calls);
}

LocalAdNetwork::~LocalAdNetwork() = default;

// A live reference into the State, not a copy. A changed Fill still affects a running load, while
// LoadSeconds was already read when the load began.
AdNetworkScript& LocalAdNetwork::Script() { return _state->script; }

// The consent is kept for the journal entries of the initialization; no load or show here depends
// on it.
void LocalAdNetwork::SetHasUserConsent(bool hasConsent) {
    _state->hasUserConsent = hasConsent;
    nlohmann::ordered_json args;
    args["hasUserConsent"] = hasConsent;
    _state->calls->Record("SetHasUserConsent", std::move(args));
}

void LocalAdNetwork::SetSdkKey(std::string_view sdkKey) {
    // The key is a secret: the journal says only whether one was given.
    _state->sdkKeySet = !sdkKey.empty();
    nlohmann::ordered_json args;
    args["sdkKeySet"] = _state->sdkKeySet;
    _state->calls->Record("SetSdkKey", std::move(args));
}

void LocalAdNetwork::SetUserId(std::string_view userId) {
    _state->userId = std::string(userId);
    nlohmann::ordered_json args;
    args["userId"] = _state->userId;
    _state->calls->Record("SetUserId", std::move(args));
}

void LocalAdNetwork::InitializeSdk() {
    nlohmann::ordered_json args;
    args["hasUserConsent"] = _state->hasUserConsent;
    args["sdkKeySet"] = _state->sdkKeySet;
    args["userId"] = _state->userId;
    _state->calls->Record("InitializeSdk", std::move(args));
    // A repeated call is journalled but starts nothing, even when the first initialization failed.
    if (_state->initializeCalled) return;
    _state->initializeCalled = true;
    std::weak_ptr<State> weak = _state;
    AfterSeconds(_state->script.InitSeconds, [weak] {
        auto state = weak.lock();
        if (!state) return;
        // Checked when the delay ends, so a key set after InitializeSdk but before this moment
        // still counts.
        if (!state->script.InitSucceeds || !state->sdkKeySet) {
            state->calls->Record("SdkInitializationFailed");
            return;
        }
        // Set before subscribers are told, so IsInitialized is already true inside their handlers.
        state->initialized = true;
        nlohmann::ordered_json done;
        done["hasUserConsent"] = state->hasUserConsent;
        state->calls->Record("SdkInitialized", std::move(done));
        state->sdkInitialized->OnNext(rx::Unit{});
    });
}

bool LocalAdNetwork::IsInitialized() const { return _state->initialized; }

rx::Observable<rx::Unit> LocalAdNetwork::OnSdkInitialized() const { return _state->sdkInitialized; }

void LocalAdNetwork::ShowMediationDebugger() { _state->calls->Record("ShowMediationDebugger"); }

void LocalAdNetwork::SetDataProcessingOptions(const std::vector<std::string>& options) {
    nlohmann::ordered_json args;
    args["options"] = options;
    _state->calls->Record("SetDataProcessingOptions", std::move(args));
}

rx::Observable<AdEvent> LocalAdNetwork::Events() const { return _state->events; }

void LocalAdNetwork::Load(AdFormat format, std::string_view adUnitId) {
    if (format == AdFormat::Banner) throw std::invalid_argument("Banners load through CreateBanner");
    _state->calls->Record("Load", State::UnitArgs(format, adUnitId));
    std::weak_ptr<State> weak = _state;
    // The id is copied into a string because the caller's view may be gone by the time the answer
    // is due.
    AfterSeconds(_state->script.For(format).LoadSeconds, [weak, format, id = std::string(adUnitId)] {
        auto state = weak.lock();
        if (!state) return;
        const AdInfo info = state->InfoFor(format, id, "");
        // What counts is the state when the answer is due, not when Load was called. With
        // InitSeconds at 1 and LoadSeconds at 2, a load requested right after InitializeSdk can
        // still fill. A load refused here does not use up one of the scripted failures.
        if (!state->initialized) {
            state->Emit(format, AdEventKind::LoadFailed, info,
                        {NotInitializedCode, "The SDK is not initialized"});
        } else if (!state->LoadFills(format)) {
            state->Emit(format, AdEventKind::LoadFailed, info, {NoFillCode, "No fill"});
        } else {
            // Marked ready before the event, so a Loaded handler can call Show straight away.
            state->ready.emplace(format, id);
            state->Emit(format, AdEventKind::Loaded, info);
        }
    });
}

// True from a successful load until Show takes the ad.
bool LocalAdNetwork::IsReady(AdFormat format, std::string_view adUnitId) const {
    return _state->ready.contains(std::make_pair(format, std::string(adUnitId)));
}

void LocalAdNetwork::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    if (format == AdFormat::Banner) throw std::invalid_argument("Banners show through ShowBanner");
    auto args = State::UnitArgs(format, adUnitId);
    args["placement"] = std::string(placement);
    _state->calls->Record("Show", std::move(args));

    const AdInfo info = _state->InfoFor(format, adUnitId, placement);
    std::optional<AdErrorInfo> failure;
    // The order of the checks matters. A Show blocked by another ad leaves the ready one
    // untouched, while the erase in the next check takes it, so a scripted display failure costs
    // the ad and a new Load is needed. Initialization needs no check, since only an initialized
    // load makes an ad ready.
    if (_state->showing) {
        failure = AdErrorInfo{DisplayFailedCode, "Another ad is on the screen"};
    } else if (!_state->ready.erase(std::make_pair(format, std::string(adUnitId)))) {
        failure = AdErrorInfo{NotReadyCode, "No ad is ready for this unit"};
    } else if (_state->script.For(format).DisplayFails) {
        failure = AdErrorInfo{DisplayFailedCode, "The ad could not be displayed"};
    }
    std::weak_ptr<State> weak = _state;
    if (failure) {
        AfterSeconds(0, [weak, format, info, error = *failure] {
            if (auto state = weak.lock()) state->Emit(format, AdEventKind::DisplayFailed, info, error);
        });
        return;
    }
    // The screen is taken at once, so a second Show before the display cannot slip in.
    State::Showing showing;
    showing.format = format;
    showing.adUnitId = std::string(adUnitId);
    showing.placement = std::string(placement);
    // A provisional end, so ShowingAd has a countdown before the display. The action below sets it
    // again, and the full AdSeconds then run from the frame of the display.
    showing.dueTime = RealNow() + _state->script.For(format).AdSeconds;
    _state->showing = showing;
    AfterSeconds(0, [weak, format, info] {
        auto state = weak.lock();
        if (!state || !state->showing) return;
        state->showing->dueTime = RealNow() + state->script.For(format).AdSeconds;
        state->Emit(format, AdEventKind::Displayed, info);
        // Started after the Displayed event and waits a frame before its first look, so Displayed
        // and Hidden never fall in the same frame.
        State::RunFullScreenAd(weak).Forget();
    });
}

// Creating a banner under an id already in use replaces the old one, dropping its colour,
// placement and visibility. The new one starts unloaded and hidden.
void LocalAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    auto args = State::UnitArgs(AdFormat::Banner, adUnitId);
    args["position"] = ToString(position);
    _state->calls->Record("CreateBanner", std::move(args));
    State::Banner banner;
    banner.position = position;
    banner.generation = _state->nextGeneration++;
    const std::uint64_t generation = banner.generation;
    _state->banners[std::string(adUnitId)] = banner;

    std::weak_ptr<State> weak = _state;
    AfterSeconds(_state->script.Banner.LoadSeconds, [weak, generation, id = std::string(adUnitId)] {
        auto state = weak.lock();
        if (!state) return;
        auto found = state->banners.find(id);
        // Destroyed or created anew meanwhile: this load belongs to a banner that is gone.
        if (found == state->banners.end() || found->second.generation != generation) return;
        // The placement is taken when the load ends, so SetBannerPlacement called after
        // CreateBanner still shows in the events.
        const AdInfo info = state->InfoFor(AdFormat::Banner, id, found->second.placement);
        if (!state->initialized) {
            state->Emit(AdFormat::Banner, AdEventKind::LoadFailed, info,
                        {NotInitializedCode, "The SDK is not initialized"});
        } else if (!state->LoadFills(AdFormat::Banner)) {
            state->Emit(AdFormat::Banner, AdEventKind::LoadFailed, info, {NoFillCode, "No fill"});
        } else {
            // Set before Emit, because a handler may destroy the banner and leave the iterator
            // invalid. From here on only the copied info is used.
            found->second.loaded = true;
            state->Emit(AdFormat::Banner, AdEventKind::Loaded, info);
            // A banner's revenue is paid once per load, whether or not it is visible.
            state->Emit(AdFormat::Banner, AdEventKind::RevenuePaid, info);
        }
    });
}

// As with the other banner methods below, a call for an unknown ad unit is journalled and
// otherwise ignored.
void LocalAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, float r, float g, float b, float a) {
    auto args = State::UnitArgs(AdFormat::Banner, adUnitId);
    args["color"] = {r, g, b, a};
    _state->calls->Record("SetBannerBackgroundColor", std::move(args));
    auto found = _state->banners.find(adUnitId);
    if (found != _state->banners.end()) found->second.color = {r, g, b, a};
}

void LocalAdNetwork::SetBannerPlacement(std::string_view adUnitId, std::string_view placement) {
    auto args = State::UnitArgs(AdFormat::Banner, adUnitId);
    args["placement"] = std::string(placement);
    _state->calls->Record("SetBannerPlacement", std::move(args));
    auto found = _state->banners.find(adUnitId);
    if (found != _state->banners.end()) found->second.placement = std::string(placement);
}

// May come before the load has ended: the wish is remembered, and VisibleBanner reports the banner
// once it has loaded too.
void LocalAdNetwork::ShowBanner(std::string_view adUnitId) {
    _state->calls->Record("ShowBanner", State::UnitArgs(AdFormat::Banner, adUnitId));
    auto found = _state->banners.find(adUnitId);
    if (found != _state->banners.end()) found->second.visible = true;
}

// The banner stays loaded, so a later ShowBanner brings it back without a new load.
void LocalAdNetwork::HideBanner(std::string_view adUnitId) {
    _state->calls->Record("HideBanner", State::UnitArgs(AdFormat::Banner, adUnitId));
    auto found = _state->banners.find(adUnitId);
    if (found != _state->banners.end()) found->second.visible = false;
}

// A load still running finds no banner with its generation and ends without an event.
void LocalAdNetwork::DestroyBanner(std::string_view adUnitId) {
    _state->calls->Record("DestroyBanner", State::UnitArgs(AdFormat::Banner, adUnitId));
    auto found = _state->banners.find(adUnitId);
    if (found != _state->banners.end()) _state->banners.erase(found);
}

// The width argument is ignored; the height is the scripted one for any width.
float LocalAdNetwork::GetAdaptiveBannerHeight(float) const {
    return static_cast<float>(_state->script.Banner.HeightUnits);
}

// Works in density-independent units. A screen of 1080 by 1920 pixels at 320 dpi has density 2 and
// so measures 540 by 960; a 50 unit banner gets Y 910 at the bottom and 455 in the centre. Banners
// span the full width, so left, centre and right come out the same. An unknown unit gives a
// default layout.
BannerLayout LocalAdNetwork::GetBannerLayout(std::string_view adUnitId) const {
    auto found = _state->banners.find(adUnitId);
    if (found == _state->banners.end()) return {};
    const float density = Density();
    const float screenWidth = static_cast<float>(device::Screen::Width()) / density;
    const float screenHeight = static_cast<float>(device::Screen::Height()) / density;
    BannerLayout layout;
    layout.Width = screenWidth;
    layout.Height = GetAdaptiveBannerHeight(-1);
    switch (found->second.position) {
        case BannerPosition::TopLeft:
        case BannerPosition::TopCenter:
        case BannerPosition::TopRight:
            layout.Y = 0;
            break;
        case BannerPosition::Centered:
        case BannerPosition::CenterLeft:
        case BannerPosition::CenterRight:
            layout.Y = (screenHeight - layout.Height) / 2;
            break;
        case BannerPosition::BottomLeft:
        case BannerPosition::BottomCenter:
        case BannerPosition::BottomRight:
            layout.Y = screenHeight - layout.Height;
            break;
    }
    return layout;
}

// Looked at every frame by a running ad, so a switch in mid-ad takes effect on its next pass.
void LocalAdNetwork::SetInteractive(bool interactive) { _state->interactive = interactive; }

bool LocalAdNetwork::IsInteractive() const { return _state->interactive; }

// Reports an ad from the call to Show on, thus slightly before its Displayed event.
std::optional<TestAdScreen> LocalAdNetwork::ShowingAd() const {
    if (!_state->showing) return std::nullopt;
    const auto& showing = *_state->showing;
    TestAdScreen screen;
    screen.Format = showing.format;
    screen.AdUnitId = showing.adUnitId;
    screen.Placement = showing.placement;
    // Clamped because an interactive ad can stay open past its end, when the difference is
    // negative.
    screen.SecondsLeft = std::max(0.0, showing.dueTime - RealNow());
    screen.Rewarded = showing.rewardGranted;
    return screen;
}

// Only marks the ad; its events follow from RunFullScreenAd. A close asked for before the display
// still lets Displayed go out first.
void LocalAdNetwork::CloseAd() {
    if (!_state->showing) return;
    _state->showing->closeRequested = true;
    auto args = State::UnitArgs(_state->showing->format, _state->showing->adUnitId);
    _state->calls->Record("CloseAd", std::move(args));
}

// When several banners are loaded and visible, the first in ad unit id order is reported.
std::optional<TestBannerScreen> LocalAdNetwork::VisibleBanner() const {
    for (const auto& [id, banner] : _state->banners) {
        if (!banner.loaded || !banner.visible) continue;
        const BannerLayout layout = GetBannerLayout(id);
        const float density = Density();
        TestBannerScreen screen;
        screen.AdUnitId = id;
        // Back from units to pixels: at density 2, a Y of 910 units becomes 1820.
        screen.X = layout.X * density;
        screen.Y = layout.Y * density;
        screen.Width = layout.Width * density;
        screen.Height = layout.Height * density;
        for (std::size_t i = 0; i < 4; ++i) screen.Color[i] = banner.color[i];
        return screen;
    }
    return std::nullopt;
}

}  // namespace engine::services
