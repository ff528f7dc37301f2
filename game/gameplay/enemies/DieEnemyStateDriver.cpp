/*
 * Plays out an enemy's death. Enter stops the agent, triggers the death, reports the kill and then
 * picks one of two time effects by whether the level goal is now complete. Each effect is a
 * coroutine that holds a time-scale request and also hands it to the state's disposer, so the
 * request is released even if the coroutine never reaches its own end.
 */
#include "game/gameplay/enemies/DieEnemyStateDriver.h"

#include <stdexcept>
#include <utility>

#include "engine/task/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/Random.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"

namespace qf {

DieEnemyStateDriver::DieEnemyStateDriver(
    const std::shared_ptr<EnemyStateMachine>& stateMachine, engine::scene::Handle<EnemyView> view,
    std::shared_ptr<IEnemyModel> model, std::shared_ptr<qf::PlayerView> playerView,
    std::shared_ptr<IEnemyConfig> config, std::shared_ptr<ILevelModel> levelModel,
    std::shared_ptr<ITimeScaleService> timeScaleService, std::shared_ptr<IAudioService> audioService)
    : EnemyStateDriver(stateMachine, std::move(view), std::move(model), std::move(playerView),
                       std::move(config)),
      _levelModel(std::move(levelModel)),
      _timeScaleService(std::move(timeScaleService)),
      _audioService(std::move(audioService)) {
    if (!_levelModel) throw std::invalid_argument("levelModel");
    if (!_timeScaleService) throw std::invalid_argument("timeScaleService");
    if (!_audioService) throw std::invalid_argument("audioService");
}

engine::task::Task<> DieEnemyStateDriver::Enter() {
    Agent().Cancel();
    View().TriggerDeath();
    // Reported before the goal is read: the last enemy's own death completes it.
    _levelModel->OnEnemyDeath();
    PlayDeathSound(1);
    if (_levelModel->GoalCompleted()->Value()) {
        PlayDeathSound(kLastKillPitch);
        _audioService->PlaySfx(SfxClipType::CharacterHit, 0, 1);
        // The task is stored rather than awaited: Enter completes at once, and the member keeps
        // the effect's task alive as long as the driver.
        _timeEffect.emplace(SlowMotion());
    } else {
        PlayDeathSound(1);
        _timeEffect.emplace(HitStop());
    }
    return engine::task::CompletedTask();
}

void DieEnemyStateDriver::PlayDeathSound(float pitch) {
    _audioService->PlaySfx(SfxClipType::EnemyDie, Random::Shared().Range(0, kDeathClipCount), pitch);
}

// Die is final, so its scope is the level's: the requests end with the level at the latest.
engine::task::Task<> DieEnemyStateDriver::HitStop() {
    std::shared_ptr<ITimeScaleRequest> freeze = _timeScaleService->Request(TimeScaleLayer::HitStop, 0);
    AddTo(std::shared_ptr<engine::rx::IDisposable>(freeze), *Disposer());
    // Waits for a frame, not for a length of time: at a scale of 0 a delay in scaled time would
    // never run out.
    auto frame = engine::task::NextFrame(engine::task::Timing::Update, StateToken());
    co_await frame;
    freeze->Dispose();
}

engine::task::Task<> DieEnemyStateDriver::SlowMotion() {
    std::shared_ptr<ITimeScaleRequest> slow =
        _timeScaleService->Request(TimeScaleLayer::SlowMotion, kSlowMotionScale);
    // Held in a local because the scope is needed again after the wait, when the ramp is added to
    // it.
    const std::shared_ptr<IDisposer> scope = Disposer();
    AddTo(std::shared_ptr<engine::rx::IDisposable>(slow), *scope);
    // Measured in unscaled time because the request above slows the game itself: at a scale of
    // 0.1, two scaled seconds would last twenty real ones.
    auto hold =
        engine::task::Delay(kSlowMotionSeconds, engine::time::TimeType::Unscaled, scope->CancellationToken());
    co_await hold;
    // The callbacks own a share of the request, since this coroutine ends as soon as the ramp has
    // started. Halfway through its 0.5 seconds the linear ramp stands at 0.55; on completion the
    // request is disposed, which hands the time scale back.
    auto ramp = engine::tween::Value<float>(kSlowMotionScale, 1.0f, kSlowMotionRampSeconds,
                                            [slow](const float& scale) { slow->SetScale(scale); });
    ramp->SetEase(engine::tween::Ease::Linear).SetUpdate(true).OnComplete([slow] { slow->Dispose(); });
    // The scope gets the ramp as well as the request, so a ramp cut short by the level's end does
    // not go on setting the scale.
    AddTo(std::shared_ptr<engine::rx::IDisposable>(ramp), *scope);
}

}  // namespace qf
