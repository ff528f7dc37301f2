#pragma once

#include <cstdint>

namespace qf {

// The player's tuning in a level.
class IPlayerConfig {
  public:
    virtual ~IPlayerConfig() = default;

    // Seconds between two shots.
    virtual float RateOfFire() const = 0;
    // Life at the start of a level; every bullet that hits the player takes 1.
    virtual std::int32_t LifeAmount() const = 0;
    virtual float StealthDamageMultiplier() const = 0;
    // Damage of a normal hit on an enemy.
    virtual float DefaultDamage() const = 0;
};

}  // namespace qf
