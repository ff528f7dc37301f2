#pragma once

namespace qf {

// The gameplay camera's placement and shake. Angles are degrees.
class ICameraConfig {
  public:
    virtual ~ICameraConfig() = default;

    // Behind the player along world z.
    virtual float CameraDistance() const = 0;
    // Above the player.
    virtual float CameraHeight() const = 0;
    // Shake amplitude about the camera's y axis; the name does not follow the axis.
    virtual float MAXPitch() const = 0;
    // Shake amplitude about the camera's x axis; the name does not follow the axis.
    virtual float MAXYaw() const = 0;
    // Shake amplitude about the camera's z axis.
    virtual float MAXRoll() const = 0;
    virtual float TraumaDecay() const = 0;
    // Added to the trauma in the decay term, so small trauma still fades quickly.
    virtual float TraumaDecayDuration() const = 0;
    virtual float ShakeMultiplier() const = 0;
    // Trauma added per hit, each within 0 to 1.
    virtual float TraumaPlayer() const = 0;
    virtual float TraumaEnemy() const = 0;
    virtual float TraumaPlayerStealth() const = 0;
};

}  // namespace qf
