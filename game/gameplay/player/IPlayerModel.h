#pragma once

#include <cstdint>
#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"

namespace qf {

// The player's state in a level: life, whether the weapon is ready on a target, and the shots
// the fire cooldown lets through.
class IPlayerModel {
  public:
    virtual ~IPlayerModel() = default;

    // Written by the player presenter: a target is chosen and the weapon is ready to fire at it.
    virtual const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& HasTarget() const = 0;
    // One pulse per permitted shot.
    virtual engine::rx::Observable<engine::rx::Unit> Fire() const = 0;
    virtual const std::shared_ptr<engine::rx::ReactiveProperty<std::int32_t>>& Life() const = 0;
    // Of a normal hit on an enemy.
    virtual float Damage() const = 0;
    // Of a stealth hit on an enemy.
    virtual float StealthDamage() const = 0;
    virtual std::int32_t MaxLife() const = 0;
    // One bullet hit the player.
    virtual void Hit() = 0;
};

}  // namespace qf
