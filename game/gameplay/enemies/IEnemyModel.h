#pragma once

#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// One enemy's life and its fire-rate gate.
class IEnemyModel {
  public:
    virtual ~IEnemyModel() = default;

    // True when a shot is granted now; each granted shot restarts the interval.
    virtual bool TryShoot() = 0;
    virtual bool IsDead() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<float> Life() const = 0;
    virtual float MaxLife() const = 0;
    // One hit by the player; returns the damage dealt, 0 once dead.
    virtual float Hit(bool stealthHit) = 0;
};

}  // namespace qf
