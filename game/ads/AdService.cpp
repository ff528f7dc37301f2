/*
 * Turns each ad unit's readiness, the connection flag and the debug override into one availability
 * state per unit, and runs the plays as coroutines. The constructor builds the state holders;
 * Initialize then wires both units through SetupUnit, after which GetAvailability decides the
 * state for each new set of inputs. Plays go straight to the unit and do not consult that state.
 */
#include "game/ads/AdService.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/Operators.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

namespace {

struct UnitInputs {
    bool ready = false;
    bool connected = false;
    qf::CheatVideoAdState cheat = qf::CheatVideoAdState::Default;
};

}  // namespace

AdService::AdService(std::shared_ptr<IMaxRewardedVideo> rewardedVideo,
                     std::shared_ptr<IMaxInterstitial> interstitial,
                     std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                     std::shared_ptr<IAudioService> audioService,
                     std::shared_ptr<ICountdownTimerFactory> countdownFactory,
                     std::shared_ptr<IMaxConfig> config, std::shared_ptr<IDisposer> disposer)
    : _rewardedVideo(std::move(rewardedVideo)),
      _interstitial(std::move(interstitial)),
      _connectionProvider(std::move(connectionProvider)),
      _audioService(std::move(audioService)),
      _countdownFactory(std::move(countdownFactory)),
      _config(std::move(config)),
      _disposer(std::move(disposer)),
      _rewardedAdState(std::make_shared<engine::rx::ReactiveProperty<VideoAdState>>(VideoAdState::Loading)),
      _interstitialState(std::make_shared<engine::rx::ReactiveProperty<VideoAdState>>(VideoAdState::Loading)),
      _cheatVideoAdState(std::make_shared<engine::rx::ReactiveProperty<qf::CheatVideoAdState>>(
          qf::CheatVideoAdState::Default)),
      _watchSuccess(std::make_shared<engine::rx::Subject<std::pair<AdPlacement, AdType>>>()) {
    // Checks the members because the initializers have already moved the parameters out.
    if (!_rewardedVideo || !_interstitial || !_connectionProvider || !_audioService || !_countdownFactory ||
        !_config || !_disposer) {
        throw std::invalid_argument("AdService dependencies");
    }
    // Derives the flag from the state so the two cannot be set apart. The second argument is the
    // starting value: the state begins as Loading, so the flag begins as false.
    auto available = [](const StateProperty& state) {
        return engine::rx::ToReadOnlyReactiveProperty<bool>(
            engine::rx::Select(state, [](VideoAdState value) { return value == VideoAdState::Available; }),
            state->Value() == VideoAdState::Available);
    };
    _isRewardedAdAvailable = AddTo(available(_rewardedAdState), _disposer);
    _isInterstitialAvailable = AddTo(available(_interstitialState), _disposer);
    AddTo(_rewardedAdState, _disposer);
    AddTo(_interstitialState, _disposer);
    AddTo(_cheatVideoAdState, _disposer);
}

void AdService::Initialize() {
    SetupUnit(*_rewardedVideo, _rewardedAdState);
    SetupUnit(*_interstitial, _interstitialState);
}

void AdService::SetupUnit(IMaxVideoService& unit, const StateProperty& state) {
    // One countdown per unit, so a timeout of one leaves the other's state alone.
    std::shared_ptr<ICountdownTimer> countdown = _countdownFactory->Create(TimeType::Real, _disposer);
    auto inputs =
        engine::rx::CombineLatest(unit.AdAvailable(), _connectionProvider->IsConnected(), _cheatVideoAdState,
                                  [](bool ready, bool connected, qf::CheatVideoAdState cheat) {
                                      return UnitInputs{ready, connected, cheat};
                                  });
    // The callback holds a raw this, so the disposer must end this subscription before the service
    // is destroyed.
    _disposer->Add(inputs->Subscribe([this, state, countdown](const UnitInputs& input) {
        state->Set(GetAvailability(input.ready, input.connected, *countdown));
    }));
    _disposer->Add(unit.AdOpened()->Subscribe(
        [audio = _audioService](const engine::rx::Unit&) { audio->SetMuteAll(true); }));
    _disposer->Add(unit.AdClosed()->Subscribe(
        [audio = _audioService](const engine::rx::Unit&) { audio->SetMuteAll(false); }));
    _disposer->Add(countdown->OnExpire()->Subscribe(
        [state](const engine::rx::Unit&) { state->Set(VideoAdState::NotAvailable); }));
}

// The order of the checks is the priority: override, then connection, then readiness. With no
// override, connected but not ready gives Loading and starts the countdown; if that expires first
// the state becomes NotAvailable, and a later ready input still turns it to Available. An override
// of NoInternet wins even over a ready, connected unit.
VideoAdState AdService::GetAvailability(bool ready, bool connected, ICountdownTimer& countdown) const {
    // Cancelled on every path, otherwise a countdown from an earlier Loading could expire and
    // overwrite a newer state with NotAvailable.
    countdown.Cancel();
    if (auto pinned = ToVideoAdState(_cheatVideoAdState->Value())) return *pinned;
    if (!connected) return VideoAdState::NoInternet;
    if (ready) return VideoAdState::Available;
    countdown.StartFromNow(_config->TimeoutInSeconds());
    return VideoAdState::Loading;
}

engine::task::Task<AdResult> AdService::PlayRewardedAd(AdPlacement placement) {
    return Play(_rewardedVideo, placement, AdType::RewardedAd);
}

engine::task::Task<AdResult> AdService::PlayInterstitial(AdPlacement placement) {
    return Play(_interstitial, placement, AdType::Interstitial);
}

// Takes the unit by value so the coroutine frame keeps it alive while the play is suspended.
engine::task::Task<AdResult> AdService::Play(std::shared_ptr<IMaxVideoService> unit, AdPlacement placement,
                                             AdType type) {
    AdResult result = AdResult::Failed;
    try {
        auto play = unit->PlayAd(placement);
        result = co_await play;
    } catch (...) {
        // Whatever ended the play, the game must not stay silent.
        _audioService->SetMuteAll(false);
        // The caller sees the exception rather than a Failed result, and nothing is published.
        throw;
    }
    // Published before the caller resumes with the result; a Failed play publishes nothing.
    if (result == AdResult::Success) _watchSuccess->OnNext({placement, type});
    _audioService->SetMuteAll(false);
    co_return result;
}

}  // namespace qf
