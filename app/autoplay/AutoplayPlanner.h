#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace qf::app {

// One enemy as the planner sees it this frame.
struct PlannerEnemy {
    glm::vec3 Position{0.0f};
    // Where its view cone opens from, and its flat facing.
    glm::vec3 ConePosition{0.0f};
    glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    float ViewRadius = 0;
    // Full opening, degrees.
    float ViewAngle = 0;
    bool Alive = false;
    // The player's own sight test picks it, so the auto-aim can fire at it.
    bool SeenByPlayer = false;
};

struct PlannerInput {
    // Game seconds; only differences matter.
    double Time = 0;
    glm::vec3 PlayerPosition{0.0f};
    // Alive and under the stick's control.
    bool PlayerCanAct = false;
    std::span<const PlannerEnemy> Enemies;
    // Grows with every hit and kill of the player, so a fight that goes somewhere is not abandoned.
    int Progress = 0;
    bool GoalCompleted = false;
    // Where to walk to leave the level, once the way out is open.
    std::optional<glm::vec3> Exit;
};

// What the planner needs of the level beyond the snapshot.
class IPlannerWorld {
  public:
    virtual ~IPlannerWorld() = default;

    // Corner points over the walkable ground from the start to the end (or to the reachable point
    // nearest to it), the start first. False when there is no path at all.
    virtual bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) = 0;
    // Nothing on the obstacle layers hides the point from that enemy's eyes. Reach and opening are
    // the planner's own test.
    virtual bool SightClear(std::size_t enemyIndex, const glm::vec3& point) = 0;
};

enum class PlanMode {
    // The player cannot act: hands off.
    Idle,
    // Walking towards a standing point near the chosen enemy.
    Approach,
    // Standing while a view cone lies over the way ahead.
    WaitForCone,
    // An enemy is in sight: the stick is let go so the auto-aim fires.
    Shoot,
    // A fight in sight went nowhere for a while: walking at the enemy to get a clear shot.
    Push,
    // The goal is done: walking into the way out.
    Exit,
    // The goal is done but the way out is not open yet, or there is nowhere to go.
    Wait,
};

const char* ToString(PlanMode mode);

struct PlannerDecision {
    // World (x, z), unit length; none lets go of the stick.
    std::optional<glm::vec2> Direction;
    PlanMode Mode = PlanMode::Idle;
};

// Chooses, once a frame, where the player should walk: towards the enemy nearest by path, to a
// standing point preferably behind it and on a way that stays out of the other cones; stops as
// soon as the player sees an enemy so the auto-aim can fire; waits while a cone sweeps over the
// way ahead; and walks into the exit once the goal is done. Plans anew every frame from the
// snapshot, so it copes with enemies that move, turn and chase.
class AutoplayPlanner {
  public:
    // How long the player may stand with an enemy in sight and no hit or kill before it walks
    // at that enemy.
    static constexpr double kStallSeconds = 4.0;
    static constexpr double kPushSeconds = 1.5;
    // A shooting player keeps standing this long after it last saw an enemy: sight flickers at
    // the edges of cones and covers, and the aim needs a moment of standing to come up.
    static constexpr double kSightMemorySeconds = 0.6;
    // The longest wait for a cone to move off the way ahead before walking through it anyway.
    static constexpr double kMaxConeWaitSeconds = 3.0;
    // How far ahead along the path the cones are looked for, metres.
    static constexpr float kLookAhead = 1.2f;
    // Distance of the standing points from their enemy, metres.
    static constexpr float kStandingDistance = 3.0f;
    // The choice of enemy and standing point is made again this often.
    static constexpr double kRechooseSeconds = 1.0;
    // Without this much headway over that long while walking, the chosen point is given up.
    static constexpr float kStuckDistance = 0.5f;
    static constexpr double kStuckSeconds = 3.0;
    static constexpr double kBanSeconds = 6.0;

    explicit AutoplayPlanner(IPlannerWorld& world);

    // Forgets everything about the last level.
    void Reset();
    PlannerDecision Plan(const PlannerInput& input);

    // The chosen enemy, if any.
    std::optional<std::size_t> Target() const { return _target; }

    // Inside the enemy's reach and opening, flat, with a little slack around the edges.
    static bool InCone(const PlannerEnemy& enemy, const glm::vec3& point);

  private:
    struct Choice {
        std::size_t Enemy = 0;
        int Side = 0;
        float Score = 0;
    };

    PlannerDecision Steer(const PlannerInput& input, const glm::vec3& goal, PlanMode mode);
    PlannerDecision Approach(const PlannerInput& input);
    void Choose(const PlannerInput& input);
    std::optional<float> ScoreCandidate(const PlannerInput& input, std::size_t enemy, int side);
    glm::vec3 StandingPoint(const PlannerEnemy& enemy, int side) const;
    // Metres of the path that lie in sight of a living enemy's cone.
    float Exposure(const PlannerInput& input, std::span<const glm::vec3> path);
    bool Watched(const PlannerInput& input, const glm::vec3& point);
    std::optional<glm::vec2> DirectionAlong(const glm::vec3& from, std::span<const glm::vec3> path,
                                            const glm::vec3& goal) const;
    bool IsBanned(std::size_t enemy, int side, double now) const;

    IPlannerWorld& _world;
    std::vector<glm::vec3> _path;
    std::vector<glm::vec3> _scratch;

    std::optional<std::size_t> _target;
    int _side = 0;
    double _chosenAt = -1e9;

    int _lastProgress = 0;
    double _lastProgressTime = 0;
    bool _shooting = false;
    double _shootingSince = 0;
    double _lastSeenAt = -1e9;
    std::optional<std::size_t> _lastSeen;
    double _pushUntil = -1e9;
    std::optional<std::size_t> _pushTarget;

    bool _waiting = false;
    double _waitingSince = 0;
    double _coneIgnoredUntil = -1e9;

    glm::vec3 _stuckAnchor{0.0f};
    double _stuckSince = 0;
    bool _walking = false;

    struct Ban {
        std::size_t Enemy;
        int Side;
        double Until;
    };
    std::vector<Ban> _bans;
};

}  // namespace qf::app
