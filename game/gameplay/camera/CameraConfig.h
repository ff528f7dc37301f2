/*
 * Holds the camera tuning behind read-only getters, with no way to change it after construction.
 * The values come in through a plain struct, so they are set by name and not as a long row of
 * floats. GameplayCameraPresenter reads the distance and height for its placement and the rest for
 * its shake.
 */
#pragma once

#include <tuple>

#include "game/gameplay/camera/ICameraConfig.h"

namespace qf {

// The authored camera tuning (content/config/CameraConfig.json). Only distance and height have
// built-in values; the shake is authored.
class CameraConfig final : public ICameraConfig {
  public:
    using Interfaces = std::tuple<ICameraConfig>;

    // A value left out keeps its default. With the trauma amounts at 0, AddShake adds nothing and
    // the camera stays steady.
    struct Fields {
        float CameraDistance = 10;
        float CameraHeight = 2;
        // This and the next two are the largest angles in degrees, reached at full trauma and
        // before ShakeMultiplier.
        float MAXYaw = 0;
        float MAXPitch = 0;
        float MAXRoll = 0;
        // Factor on the loss of trauma per second; at 0 the trauma never falls.
        float TraumaDecay = 0;
        // Not a time: it is added to the trauma inside the decay rate. A rate proportional to
        // trauma alone would slow down towards zero without properly reaching it.
        float TraumaDecayDuration = 0;
        // This and the next two are added to the trauma by one AddShake call; the presenter caps
        // the sum at 1.
        float TraumaPlayer = 0;
        float TraumaPlayerStealth = 0;
        float TraumaEnemy = 0;
        float ShakeMultiplier = 0;
    };

    explicit CameraConfig(const Fields& fields)
        : _cameraDistance(fields.CameraDistance),
          _cameraHeight(fields.CameraHeight),
          _maxYaw(fields.MAXYaw),
          _maxPitch(fields.MAXPitch),
          _maxRoll(fields.MAXRoll),
          _traumaDecay(fields.TraumaDecay),
          _traumaDecayDuration(fields.TraumaDecayDuration),
          _traumaPlayer(fields.TraumaPlayer),
          _traumaPlayerStealth(fields.TraumaPlayerStealth),
          _traumaEnemy(fields.TraumaEnemy),
          _shakeMultiplier(fields.ShakeMultiplier) {}

    float CameraDistance() const override { return _cameraDistance; }
    float CameraHeight() const override { return _cameraHeight; }
    float MAXPitch() const override { return _maxPitch; }
    float MAXYaw() const override { return _maxYaw; }
    float MAXRoll() const override { return _maxRoll; }
    float TraumaDecay() const override { return _traumaDecay; }
    float TraumaDecayDuration() const override { return _traumaDecayDuration; }
    float ShakeMultiplier() const override { return _shakeMultiplier; }
    float TraumaPlayer() const override { return _traumaPlayer; }
    float TraumaEnemy() const override { return _traumaEnemy; }
    float TraumaPlayerStealth() const override { return _traumaPlayerStealth; }

  private:
    float _cameraDistance;
    float _cameraHeight;
    float _maxYaw;
    float _maxPitch;
    float _maxRoll;
    float _traumaDecay;
    float _traumaDecayDuration;
    float _traumaPlayer;
    float _traumaPlayerStealth;
    float _traumaEnemy;
    float _shakeMultiplier;
};

}  // namespace qf
