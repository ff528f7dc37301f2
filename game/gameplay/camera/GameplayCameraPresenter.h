#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Handle.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/gameplay/camera/CameraView.h"
#include "game/gameplay/camera/ICameraConfig.h"
#include "game/gameplay/camera/IGameplayCameraPresenter.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"

namespace qf {

class PlayerView;

// Hangs the camera at a fixed offset behind and above the player, looking at it without
// smoothing, and shakes it by the trauma that hits add: the angle grows with the square of the
// trauma and follows smooth noise over scaled time, and the trauma decays every frame. Runs in
// the late phase, after the characters have moved. A player view that is gone leaves the camera
// where it is.
class GameplayCameraPresenter final : public IGameplayCameraPresenter, public engine::di::ILateTickable {
  public:
    using Interfaces = std::tuple<IGameplayCameraPresenter, engine::di::ILateTickable>;

    GameplayCameraPresenter(std::shared_ptr<CameraView> cameraView,
                            const std::shared_ptr<PlayerView>& playerView,
                            std::shared_ptr<ICameraConfig> cameraConfig,
                            std::shared_ptr<UiBorderGlowView> uiBorderGlowView,
                            std::shared_ptr<ITimeProvider> timeProvider);

    // Smooth noise in -1 to 1 (nominally) at the point (seed, time).
    static float GetPerlinNoiseNeg1To1(float seed, float time);

    void AddShake(bool isPlayer, bool stealthHit) override;
    void LateTick() override;

    float Trauma() const noexcept { return _trauma; }

  private:
    std::shared_ptr<CameraView> _cameraView;
    engine::scene::Handle<PlayerView> _playerView;
    std::shared_ptr<ICameraConfig> _cameraConfig;
    // Kept for the hit feedback that goes with a shake; nothing reads it yet.
    std::shared_ptr<UiBorderGlowView> _uiBorderGlowView;
    std::shared_ptr<ITimeProvider> _timeProvider;
    // Always within 0 to 1.
    float _trauma = 0;
    // Scaled seconds since the level started: where the shake samples its noise.
    float _time = 0;
};

}  // namespace qf
