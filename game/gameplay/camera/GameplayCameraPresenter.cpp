/*
 * Keeps the camera at a fixed offset from the player and shakes it after hits. AddShake raises a
 * trauma value; LateTick places and aims the camera afresh, turns it by smooth noise scaled by the
 * trauma, then lets the trauma decay. It is meant to run once per frame, as each call adds the
 * frame's delta to the noise time.
 */
#include "game/gameplay/camera/GameplayCameraPresenter.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Transform.h"
#include "game/gameplay/player/PlayerView.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace qf {

namespace {

// The noise is zero on every lattice point; the integer seeds sit on lattice lines, so the third
// coordinate keeps off them.
constexpr float kNoisePlane = 0.5f;

}  // namespace

// The player is taken as a plain pointer into a handle, so the presenter does not keep it alive,
// and LateTick has to check for it every time.
GameplayCameraPresenter::GameplayCameraPresenter(std::shared_ptr<CameraView> cameraView,
                                                 const std::shared_ptr<PlayerView>& playerView,
                                                 std::shared_ptr<ICameraConfig> cameraConfig,
                                                 std::shared_ptr<UiBorderGlowView> uiBorderGlowView,
                                                 std::shared_ptr<ITimeProvider> timeProvider)
    : _cameraView(std::move(cameraView)),
      _playerView(playerView.get()),
      _cameraConfig(std::move(cameraConfig)),
      _uiBorderGlowView(std::move(uiBorderGlowView)),
      _timeProvider(std::move(timeProvider)) {
    if (!_cameraView) throw std::invalid_argument("cameraView");
    if (!playerView) throw std::invalid_argument("playerView");
    if (!_cameraConfig) throw std::invalid_argument("cameraConfig");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
}

// The seed picks a line through the noise and time moves along it, so nearby times give nearby
// values. The last step maps 0 to -1, 0.5 to 0 and 1 to 1.
float GameplayCameraPresenter::GetPerlinNoiseNeg1To1(float seed, float time) {
    // stb's noise spans about -1 to 1; brought to the 0 to 1 the shake formula is written for.
    const float noise =
        std::clamp((stb_perlin_noise3(seed, time, kNoisePlane, 0, 0, 0) + 1) * 0.5f, 0.0f, 1.0f);
    return (noise - 0.5f) * 2;
}

void GameplayCameraPresenter::AddShake(bool isPlayer, bool stealthHit) {
    float amount = _cameraConfig->TraumaEnemy();
    // stealthHit matters only for a hit on the player.
    if (isPlayer) amount = stealthHit ? _cameraConfig->TraumaPlayerStealth() : _cameraConfig->TraumaPlayer();
    _trauma = std::clamp(_trauma + amount, 0.0f, 1.0f);
}

void GameplayCameraPresenter::LateTick() {
    const float deltaTime = _timeProvider->DeltaTime();
    _time += deltaTime;
    const PlayerView* player = _playerView.Get();
    if (!player) return;

    engine::scene::Transform& camera = _cameraView->Transform();
    const glm::vec3 target = player->Position();
    // With distance 10 and height 2, a player at (5, 1, 0) puts the camera at (5, 3, -10).
    camera.SetPosition(target - glm::vec3(0, 0, 1) * _cameraConfig->CameraDistance() +
                       glm::vec3(0, 1, 0) * _cameraConfig->CameraHeight());
    // Aiming afresh also discards the last frame's shake; without it the shake turns would pile
    // up.
    camera.LookAt(target, glm::vec3(0, 1, 0));

    if (_trauma <= 0) return;
    const glm::quat base = camera.LocalRotation();
    // Squaring keeps small trauma subtle: 0.5 gives a quarter of the full shake, 1 gives all of
    // it.
    const float shake = std::clamp(_trauma * _trauma, 0.0f, 1.0f);
    const float multiplier = _cameraConfig->ShakeMultiplier();
    // A different seed for each angle keeps the three from moving in step.
    const glm::vec3 angles{shake * _cameraConfig->MAXYaw() * GetPerlinNoiseNeg1To1(1, _time) * multiplier,
                           shake * _cameraConfig->MAXPitch() * GetPerlinNoiseNeg1To1(2, _time) * multiplier,
                           shake * _cameraConfig->MAXRoll() * GetPerlinNoiseNeg1To1(3, _time) * multiplier};
    // With the shake on the left, it turns the aimed camera about its parent's axes, not the
    // camera's own.
    camera.SetLocalRotation(engine::scene::EulerDegrees(angles) * base);
    // With trauma 1, decay 1, an addend of 0.5 and a delta of 0.1, the loss is 0.15 and 0.85
    // remains. The clamp ends the fall at 0, where the early return above takes over.
    _trauma = std::clamp(
        _trauma - deltaTime * _cameraConfig->TraumaDecay() * (_trauma + _cameraConfig->TraumaDecayDuration()),
        0.0f, 1.0f);
}

}  // namespace qf
