#pragma once

#include <memory>

#include "engine/render/Material.h"

namespace qf {

// The one tuning record shared by every enemy of a level.
class IEnemyConfig {
  public:
    virtual ~IEnemyConfig() = default;

    // View-cone material while patrolling.
    virtual std::shared_ptr<engine::render::Material> LineOfSightMaterialBlue() const = 0;
    // View-cone material while attacking.
    virtual std::shared_ptr<engine::render::Material> LineOfSightMaterialRed() const = 0;
    // Least interval between two shots of one enemy, in seconds of unscaled game time.
    virtual double RateOfFire() const = 0;
    // Navigation speed in Patrol and Seek, units per second.
    virtual float WalkingSpeed() const = 0;
    virtual float RunningSpeed() const = 0;
    // Aim-circle material while the player aims at the enemy, and otherwise.
    virtual std::shared_ptr<engine::render::Material> CircleMaterialActive() const = 0;
    virtual std::shared_ptr<engine::render::Material> CircleMaterialNeutral() const = 0;
    // Starting and maximum life; always above 0.
    virtual float LifeAmount() const = 0;
    // View-cone material while searching.
    virtual std::shared_ptr<engine::render::Material> LineOfSightMaterialYellow() const = 0;
    // Half-angle of the random cone around each bullet's aim, in degrees.
    virtual float ShootingVariationInDegree() const = 0;
};

}  // namespace qf
