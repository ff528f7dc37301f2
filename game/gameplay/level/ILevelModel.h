#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// The level goal: every enemy that was in the scene has died.
class ILevelModel {
  public:
    virtual ~ILevelModel() = default;

    // False until the goal is reached; notifies once, when it turns true.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> GoalCompleted() const = 0;
    // One call per enemy death.
    virtual void OnEnemyDeath() = 0;
};

}  // namespace qf
