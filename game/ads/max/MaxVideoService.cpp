/*
 * Runs one full-screen ad unit, rewarded or interstitial, in a cycle of load, play and load again.
 * Initialize connects the network events, the mediation start and the return from pause; the start
 * triggers the first Load. PlayAd shows the loaded ad and leaves its caller waiting on a pending
 * play, which OnEvent later completes from the network's events. A hidden or undisplayable ad
 * leads straight to the next load, while a failed load goes through the wait slot first. The two
 * classes at the end only choose format, log tag and log switch.
 */
#include "game/ads/max/MaxVideoService.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/Operators.h"
#include "engine/services/Services.h"
#include "engine/task/Awaiters.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/extensions/StringExtensions.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

namespace {

using engine::services::AdEventKind;
using engine::services::AdFormat;

// Lets the public constructors, which take separate services, reach the constructors that take one
// struct. The ad network is fetched from Services here.
MaxVideoServiceDeps DepsOf(std::shared_ptr<IMaxService> maxService,
                           std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                           std::shared_ptr<IMaxConfig> config, std::shared_ptr<IDispatcher> dispatcher,
                           std::shared_ptr<IPlatformProvider> platformProvider,
                           std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer) {
    return MaxVideoServiceDeps{std::move(maxService),       std::move(connectionProvider),
                               std::move(config),           std::move(dispatcher),
                               std::move(platformProvider), std::move(logger),
                               std::move(disposer),         engine::services::Services::AdNetwork()};
}

}  // namespace

// The wait slot is built before the check below, but its own constructor rejects a null connection
// provider or disposer with the same exception type.
MaxVideoService::MaxVideoService(MaxVideoServiceDeps deps, AdFormat format, const char* tag,
                                 bool loggerEnabled)
    : _deps(std::move(deps)),
      _format(format),
      _isReady(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)),
      _adOpened(std::make_shared<engine::rx::Subject<engine::rx::Unit>>()),
      _adClosed(std::make_shared<engine::rx::Subject<engine::rx::Unit>>()),
      _revenue(std::make_shared<engine::rx::Subject<AdRevenueDto>>()),
      _waitSlot(_deps.ConnectionProvider, _deps.Disposer) {
    if (!_deps.MaxService || !_deps.Config || !_deps.Dispatcher || !_deps.PlatformProvider || !_deps.Logger ||
        !_deps.Disposer || !_deps.AdNetwork) {
        throw std::invalid_argument("MaxVideoService dependencies");
    }
    // Comes after the null check, since it calls through the logger. The tagged logger replaces
    // the one passed in for all later messages.
    _deps.Logger = _deps.Logger->SetTag(tag);
    _deps.Logger->SetIsEnabled(loggerEnabled);
}

const AdUnitId& MaxVideoService::Unit() const {
    return _format == AdFormat::Rewarded ? _deps.Config->RewardedAdUnit()
                                         : _deps.Config->InterstitialAdUnit();
}

std::string MaxVideoService::CurrentAdUnitId() const { return Unit().GetAdUnitId(*_deps.PlatformProvider); }

// A unit that is disabled or has a blank id gets no subscriptions, so it never loads and its
// availability stays false.
void MaxVideoService::Initialize() {
    if (!Unit().Enabled() || StringExtensions::IsNullOrWhitespace(CurrentAdUnitId())) return;
    // Handlers first: no notification of the first load may find the unit deaf.
    _deps.Disposer->Add(_deps.AdNetwork->Events()->Subscribe([this](const engine::services::AdEvent& event) {
        if (event.Format == _format) OnEvent(event);
    }));
    // The holder belongs to the disposer before the subscription exists, so the wait for the start
    // cannot outlive the scope.
    auto started = std::make_shared<engine::rx::SerialDisposable>();
    AddTo(started, _deps.Disposer);
    started->SetDisposable(
        engine::rx::First(engine::rx::Where(_deps.MaxService->IsInitialized(), [](bool value) {
            return value;
        }))->Subscribe([this](bool) { Load(); }));
    // Readiness may have changed while the game was in the background, so the network is asked
    // again on return instead of relying on the last known value.
    _deps.Disposer->Add(_deps.Dispatcher->OnApplicationPause()->Subscribe([this](bool paused) {
        if (!paused) RefreshReady();
    }));
}

// The id is remembered at the time of the request, so that the readiness check and Show refer to
// the unit that was really loaded. Offline nothing is requested, and the method runs again on
// reconnection.
void MaxVideoService::Load() {
    if (_waitSlot.IsConnected()) {
        _lastAdUnitId = CurrentAdUnitId();
        _deps.AdNetwork->Load(_format, _lastAdUnitId);
        return;
    }
    _waitSlot.WaitForConnection([this] { Load(); });
}

// Before the first load the id is empty, so the result is false without asking the network.
void MaxVideoService::RefreshReady() {
    _isReady->Set(!StringExtensions::IsNullOrWhitespace(_lastAdUnitId) &&
                  _deps.AdNetwork->IsReady(_format, _lastAdUnitId));
}

void MaxVideoService::OnEvent(const engine::services::AdEvent& event) {
    switch (event.Kind) {
        case AdEventKind::Loaded:
            RefreshReady();
            // The next failure starts over at the first interval. With {2, 4, 8}, two failures
            // wait 2 and 4 seconds; after a successful load, the next failure waits 2 again.
            _retryAttempt = 0;
            break;
        case AdEventKind::LoadFailed: {
            _deps.Logger->Error("Ad failed to load", "ErrorInfo: " + event.Error.ToString());
            // Read before the increment, so that the first failure in a row uses index 0.
            const int seconds = _deps.Config->GetRetryInterval(_retryAttempt);
            ++_retryAttempt;
            _waitSlot.WaitSeconds(seconds, [this] { Load(); });
            break;
        }
        case AdEventKind::Displayed:
            _adOpened->OnNext(engine::rx::Unit{});
            break;
        case AdEventKind::DisplayFailed:
            _deps.Logger->Error("Ad failed to display", "ErrorInfo: " + event.Error.ToString());
            // The waiting caller is answered before the next load is requested. That load does not
            // use the retry delay, which is kept for failed loads.
            EndPendingPlay(AdResult::Failed);
            Load();
            break;
        case AdEventKind::Hidden:
            _adClosed->OnNext(engine::rx::Unit{});
            // A closed interstitial counts as a success at once. A closed rewarded ad does not,
            // because its reward may still be on the way, so it gets a grace period.
            if (_format == AdFormat::Interstitial) {
                EndPendingPlay(AdResult::Success);
            } else {
                EndPlayAfterGrace();
            }
            Load();
            break;
        case AdEventKind::RewardReceived:
            // Completes the play whether the reward comes before or after Hidden. If it comes
            // first, Hidden finds no pending play and starts no grace period; if it comes during
            // the grace, the later failure finds nothing to end.
            if (_format == AdFormat::Rewarded) EndPendingPlay(AdResult::Success);
            break;
        case AdEventKind::RevenuePaid:
            _revenue->OnNext(AdRevenueDto{event.Info.Revenue, event.Info.NetworkName,
                                          event.Info.AdUnitIdentifier, event.Info.Placement});
            break;
    }
}

// Passes the current play number along, so that the delayed failure can tell whether it still
// concerns the same play.
void MaxVideoService::EndPlayAfterGrace() {
    if (!_pendingPlay) return;
    FailAfterGrace(_playCount, _deps.Disposer->CancellationToken()).Forget();
}

// Waits in real time and then fails the play if no reward has arrived. The token is the scope's:
// when the scope ends first, the coroutine returns without touching this object again.
engine::task::Task<> MaxVideoService::FailAfterGrace(std::uint64_t play,
                                                     engine::task::CancellationToken token) {
    auto grace = engine::task::Delay(RewardGraceSeconds, engine::time::TimeType::Real, token);
    try {
        co_await grace;
    } catch (const engine::task::OperationCanceledException&) {
        co_return;
    }
    // Only the play that was hidden: a newer one waits for its own ad.
    if (play == _playCount) EndPendingPlay(AdResult::Failed);
}

// The single place where a play is answered. Without a pending play it does nothing, so late or
// repeated events are harmless. The field is cleared before the result is set, because the result
// may resume the caller, who may start a new play at once; clearing afterwards could wipe out that
// new one.
void MaxVideoService::EndPendingPlay(AdResult result) {
    if (!_pendingPlay) return;
    auto play = std::move(*_pendingPlay);
    _pendingPlay.reset();
    play.TrySetResult(result);
}

// Completes when the network's events decide the outcome, not when the ad appears. Without a ready
// ad it answers Failed at once and leaves an earlier pending play alone.
engine::task::Task<AdResult> MaxVideoService::PlayAd(AdPlacement placement) {
    if (!_deps.AdNetwork->IsReady(_format, _lastAdUnitId)) {
        _deps.Logger->Error("Trying to show Ad when it's not ready!");
        co_return AdResult::Failed;
    }
    // A play still waiting is answered rather than dropped: its caller must not hang.
    EndPendingPlay(AdResult::Failed);
    engine::task::TaskCompletionSource<AdResult> play;
    // The field holds a copy of the source that shares its result with the local one, so
    // completing the copy in EndPendingPlay completes the task awaited below.
    _pendingPlay = play;
    // Makes a grace period of an earlier play harmless: if play 1 is in its grace when play 2
    // starts, it compares 1 with 2 and does nothing.
    ++_playCount;
    // The loaded ad is being used up, so availability drops before Show and returns with a later
    // refresh.
    _isReady->Set(false);
    _deps.AdNetwork->Show(_format, _lastAdUnitId, ToString(placement));
    // Taken from the local source, not from _pendingPlay, which is already empty if the network
    // answered during Show.
    auto result = play.Task();
    co_return co_await result;
}

MaxInterstitial::MaxInterstitial(std::shared_ptr<IMaxService> maxService,
                                 std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                                 std::shared_ptr<IMaxConfig> config, std::shared_ptr<IDispatcher> dispatcher,
                                 std::shared_ptr<IPlatformProvider> platformProvider,
                                 std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer)
    : MaxInterstitial(DepsOf(std::move(maxService), std::move(connectionProvider), std::move(config),
                             std::move(dispatcher), std::move(platformProvider), std::move(logger),
                             std::move(disposer))) {}

// Leaves the logger switched on for this unit, unlike the rewarded one.
MaxInterstitial::MaxInterstitial(MaxVideoServiceDeps deps)
    : MaxVideoService(std::move(deps), AdFormat::Interstitial, "MaxInterstitial", true) {}

MaxRewardedVideo::MaxRewardedVideo(std::shared_ptr<IMaxService> maxService,
                                   std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                                   std::shared_ptr<IMaxConfig> config,
                                   std::shared_ptr<IDispatcher> dispatcher,
                                   std::shared_ptr<IPlatformProvider> platformProvider,
                                   std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer)
    : MaxRewardedVideo(DepsOf(std::move(maxService), std::move(connectionProvider), std::move(config),
                              std::move(dispatcher), std::move(platformProvider), std::move(logger),
                              std::move(disposer))) {}

// The rewarded format is what makes the base class wait for a reward event before it reports
// success.
MaxRewardedVideo::MaxRewardedVideo(MaxVideoServiceDeps deps)
    : MaxVideoService(std::move(deps), AdFormat::Rewarded, "MaxRewardedVideo", false) {}

}  // namespace qf
