/*
 * Runs an enemy's attack state. Enter stops the agent, turns the sight cone red and aims at the
 * player; LateUpdate then decides each frame between shooting, chasing and leaving the state.
 * Sight of the player stops the chase and clears the timer, so only an unbroken stretch out of
 * sight leads to Seek.
 */
#include "game/gameplay/enemies/AttackEnemyStateDriver.h"

#include <stdexcept>
#include <utility>

#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/weapons/CharacterRig.h"

namespace qf {

AttackEnemyStateDriver::AttackEnemyStateDriver(const std::shared_ptr<EnemyStateMachine>& stateMachine,
                                               engine::scene::Handle<EnemyView> view,
                                               std::shared_ptr<IEnemyModel> model,
                                               std::shared_ptr<qf::PlayerView> playerView,
                                               std::shared_ptr<IEnemyConfig> config,
                                               std::shared_ptr<IAudioService> audioService,
                                               std::shared_ptr<ITimeProvider> timeProvider)
    : EnemyStateDriver(stateMachine, std::move(view), std::move(model), std::move(playerView),
                       std::move(config)),
      _audioService(std::move(audioService)),
      _timeProvider(std::move(timeProvider)) {
    if (!_audioService) throw std::invalid_argument("audioService");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
}

engine::task::Task<> AttackEnemyStateDriver::Enter() {
    _didNotSeePlayerTime = 0;
    Agent().Cancel();
    SetConeMaterial(Config().LineOfSightMaterialRed());
    View().SetAimingTarget(PlayerView().TargetTransform());
    return engine::task::CompletedTask();
}

void AttackEnemyStateDriver::LateUpdate() {
    // Checked first, and followed by a return, so that no shot, chase or second state change
    // happens in the frame that finds the player dead.
    if (!PlayerView().IsAlive()) {
        ChangeState(EnemyState::Patrol);
        return;
    }
    _canSeePlayer = CanSeePlayer();
    if (_canSeePlayer) {
        Agent().Cancel();
        // Cleared on every sighting: two gaps of 0.75 seconds with a glimpse between them do not
        // add up to a lost player.
        _didNotSeePlayerTime = 0;
        // The gate is asked only once the weapon points at the player, so raising the weapon
        // does not use up a shot.
        CharacterRig* rig = View().CharacterView().CharacterRig();
        if (rig && rig->WeaponReady()->Value() && Model().TryShoot()) {
            View().Fire();
            _audioService->PlaySfx(SfxClipType::EnemyShoot, 0, 1);
        }
        return;
    }
    // A new path every late frame: the chase follows where the player is, not where it was seen.
    Agent().SetTarget(PlayerView().Position());
    _didNotSeePlayerTime += _timeProvider->DeltaTime();
    // Strictly greater: with frames of 0.25 seconds the fourth unseen frame reaches exactly 1.0
    // and stays, and the fifth, at 1.25, changes to Seek.
    if (_didNotSeePlayerTime > kLostSightSeconds) ChangeState(EnemyState::Seek);
}

}  // namespace qf
