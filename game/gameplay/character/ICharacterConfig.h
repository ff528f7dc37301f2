#pragma once

namespace qf {

// Tuning shared by the player's character and every enemy.
class ICharacterConfig {
  public:
    virtual ~ICharacterConfig() = default;

    // Push given to the ragdoll per unit of the killing bullet's forward direction.
    virtual float ForceBulletMultiplier() const = 0;
    // Horizontal speed at which the run animation plays at its normal rate.
    virtual float RunningSpeedConstant() const = 0;
    // Centre of the random push given to an ejected shell casing.
    virtual float ForceCasing() const = 0;
};

}  // namespace qf
