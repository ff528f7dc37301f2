#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/AutoplayPlanner.h"
#include "engine/navigation/NavPath.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Handle.h"

namespace engine::di {
class Container;
}
namespace engine::navigation {
class NavigationWorld;
}

namespace qf {
class ElevatorView;
class EnemyInitializer;
class EnemyView;
class ILevelModel;
class IPlayerModel;
class ITouchControlModel;
class PlayerView;
}  // namespace qf

namespace qf::app {

class AutoplayStats;

// The bot's eyes on one running level: reads the player, the enemies and the exit out of the
// level's own context into the planner's snapshot, answers the planner's path and sight questions
// with the game's navigation and the enemies' own sight, and counts kills and stealth hits into
// the stats.
//
// A hit is a stealth hit when the enemy was patrolling at the end of the frame before and the
// player still lives, as the enemy's presenter judges it; the presenter has moved the enemy on by
// the time the bot hears of the hit, so the state is kept from the end of every frame.
class LevelProbe final : public IPlannerWorld {
  public:
    // Null when the container does not hold a complete level.
    static std::unique_ptr<LevelProbe> TryAttach(const std::shared_ptr<engine::di::Container>& container,
                                                 engine::navigation::NavigationWorld& navigation,
                                                 AutoplayStats& stats);
    ~LevelProbe() override;
    LevelProbe(const LevelProbe&) = delete;
    LevelProbe& operator=(const LevelProbe&) = delete;

    // The level's context has ended or its player has gone.
    bool IsGone() const;
    // The planner's view of this frame. The enemy list lives in the probe until the next call.
    PlannerInput Snapshot(double now);
    // At the end of every frame: kills, and the enemies' states for the next frame's hits.
    void Observe();

    bool GoalCompleted() const;
    bool PlayerAlive() const;
    // Dragging the joystick steers the player.
    bool IsDragging() const;
    // The goal is reached and the stick has been taken away: the ride out has begun.
    bool RideStarted() const;
    int DamageTaken() const;
    // Where the level stands, for a failure message.
    std::string Describe() const;

    bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) override;
    bool SightClear(std::size_t enemyIndex, const glm::vec3& point) override;

  private:
    struct Tracked {
        engine::scene::Handle<EnemyView> View;
        bool Alive = true;
        bool Patrolling = true;
    };

    LevelProbe(engine::navigation::NavigationWorld& navigation, AutoplayStats& stats);
    void OnHit(std::size_t index);
    bool EnemyAlive(std::size_t index) const;

    engine::navigation::NavigationWorld& _navigation;
    AutoplayStats& _stats;
    std::weak_ptr<engine::di::Container> _container;
    std::shared_ptr<IPlayerModel> _playerModel;
    std::shared_ptr<ILevelModel> _levelModel;
    std::shared_ptr<EnemyInitializer> _enemies;
    std::shared_ptr<ITouchControlModel> _touch;
    engine::scene::Handle<PlayerView> _player;
    engine::scene::Handle<ElevatorView> _elevator;
    std::vector<Tracked> _tracked;
    std::vector<PlannerEnemy> _snapshot;
    std::vector<engine::rx::DisposablePtr> _subscriptions;
    engine::navigation::NavPath _navPath;
};

}  // namespace qf::app
