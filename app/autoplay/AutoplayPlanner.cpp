/*
 * Decides each frame whether the player walks, and which way, from a snapshot of the level and
 * path and sight queries to the world. Plan picks the behaviour in a fixed order: exit, shoot,
 * push at an enemy, then approach. Approaching scores eight standing points around every living
 * enemy, keeps one choice for a while, and holds still when a view cone covers the next stretch of
 * path. Walking in any mode goes through Steer, which also notices when the player makes no
 * headway. Timers and the current choice carry over between frames, so Plan must be called with
 * times that do not run backwards.
 */
#include "app/autoplay/AutoplayPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qf::app {

namespace {

// Eight sides put the standing points 45 degrees apart.
constexpr int kSides = 8;
constexpr float kSideStepDegrees = 360.0f / kSides;
// Closer than this to the standing point, the player closes in on the enemy itself.
constexpr float kCloseInDistance = 0.6f;
// Closer than this to a corner, the next one is steered at.
constexpr float kCornerReach = 0.1f;
// Metres between the points at which a path is tested against the cones.
constexpr float kSampleStep = 0.5f;
// Path metres in sight of a cone weigh this much more than metres out of sight.
constexpr float kExposureWeight = 3.0f;
// Metres added for a standing point this far round from behind the enemy, at 180 degrees.
constexpr float kFrontPenalty = 4.0f;
// A standing point the path cannot reach weighs its shortfall this much.
constexpr float kShortfallWeight = 2.0f;
// A new choice must beat the current one by this much, so the player does not dither.
constexpr float kHysteresis = 1.5f;
// Cones are given the slip for this long after the wait for one ran out.
constexpr double kConeIgnoreSeconds = 2.0;
// Slack on a cone's reach and opening, so the player keeps clear of the edges.
constexpr float kReachSlack = 0.5f;
constexpr float kAngleSlackDegrees = 5.0f;

// Height is ignored here, as in all the planner's distances.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

float PathLength(std::span<const glm::vec3> path) {
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += FlatDistance(path[i - 1], path[i]);
    return length;
}

glm::vec3 FlatForward(const glm::vec3& forward) {
    const glm::vec2 flat(forward.x, forward.z);
    const float length = glm::length(flat);
    // A facing that points straight up or down has no flat direction; a fixed one avoids dividing
    // by zero.
    if (length < 1e-6f) return {0.0f, 0.0f, 1.0f};
    return {flat.x / length, 0.0f, flat.y / length};
}

// Turns a flat direction about the vertical axis, clockwise seen from above like the game's yaw.
glm::vec3 Yawed(const glm::vec3& direction, float degrees) {
    // For example, (0, 0, 1) turned by 90 degrees becomes (1, 0, 0).
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {direction.x * c + direction.z * s, 0.0f, -direction.x * s + direction.z * c};
}

// Side 0 is straight behind, then round in steps either way, the front last.
float SideAngle(int side) {
    // Sides 0 to 7 give 0, 45, -45, 90, -90, 135, -135 and 180 degrees.
    const int step = (side + 1) / 2;
    const float sign = side % 2 == 1 ? 1.0f : -1.0f;
    return sign * kSideStepDegrees * static_cast<float>(step);
}

}  // namespace

const char* ToString(PlanMode mode) {
    switch (mode) {
        case PlanMode::Idle:
            return "idle";
        case PlanMode::Approach:
            return "approach";
        case PlanMode::WaitForCone:
            return "wait for cone";
        case PlanMode::Shoot:
            return "shoot";
        case PlanMode::Push:
            return "push";
        case PlanMode::Exit:
            return "exit";
        case PlanMode::Wait:
            return "wait";
    }
    return "?";
}

AutoplayPlanner::AutoplayPlanner(IPlannerWorld& world) : _world(world) {}

// Times of -1e9 stand for "long ago", so nothing counts as recent or still in force. The start
// times of shooting, waiting and being stuck are left alone, because each is written again when
// its flag next turns on.
void AutoplayPlanner::Reset() {
    _target.reset();
    _side = 0;
    _chosenAt = -1e9;
    _lastProgress = 0;
    _lastProgressTime = 0;
    _shooting = false;
    _lastSeenAt = -1e9;
    _lastSeen.reset();
    _pushUntil = -1e9;
    _pushTarget.reset();
    _waiting = false;
    _coneIgnoredUntil = -1e9;
    _walking = false;
    _bans.clear();
}

// With a ViewRadius of 6 and a ViewAngle of 90, a point counts as inside up to 6.5 m away and 50
// degrees to either side.
bool AutoplayPlanner::InCone(const PlannerEnemy& enemy, const glm::vec3& point) {
    const glm::vec2 offset(point.x - enemy.ConePosition.x, point.z - enemy.ConePosition.z);
    const float distance = glm::length(offset);
    if (distance > enemy.ViewRadius + kReachSlack) return false;
    // A point on the eye itself has no direction to compare, and counts as inside.
    if (distance < 1e-4f) return true;
    const glm::vec3 forward = FlatForward(enemy.Forward);
    const float cosine = glm::dot(offset / distance, glm::vec2(forward.x, forward.z));
    // Capped at 180 degrees, since past that the cosine rises again and a full-circle view would
    // lose a wedge behind it.
    const float half = glm::radians(std::min(180.0f, enemy.ViewAngle / 2 + kAngleSlackDegrees));
    return cosine >= std::cos(half);
}

PlannerDecision AutoplayPlanner::Plan(const PlannerInput& input) {
    // Any change in progress restarts the stall clock used further down, so a fight that is
    // landing hits is not broken off.
    if (input.Progress != _lastProgress) {
        _lastProgress = input.Progress;
        _lastProgressTime = input.Time;
    }
    if (!input.PlayerCanAct) {
        _walking = false;
        return {std::nullopt, PlanMode::Idle};
    }
    // Tested before the enemies, so a finished goal makes the player walk out without stopping to
    // shoot.
    if (input.GoalCompleted) {
        if (!input.Exit) {
            _walking = false;
            return {std::nullopt, PlanMode::Wait};
        }
        return Steer(input, *input.Exit, PlanMode::Exit);
    }

    std::optional<std::size_t> nearestSeen;
    float nearestSeenDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < input.Enemies.size(); ++i) {
        const PlannerEnemy& enemy = input.Enemies[i];
        if (!enemy.Alive || !enemy.SeenByPlayer) continue;
        const float distance = FlatDistance(enemy.Position, input.PlayerPosition);
        if (distance < nearestSeenDistance) {
            nearestSeenDistance = distance;
            nearestSeen = i;
        }
    }

    if (nearestSeen) {
        _lastSeenAt = input.Time;
        _lastSeen = nearestSeen;
    }
    // Not for an enemy that has died meanwhile: the next one is waiting.
    const bool remembered = _shooting && _lastSeen && *_lastSeen < input.Enemies.size() &&
                            input.Enemies[*_lastSeen].Alive && input.Time - _lastSeenAt < kSightMemorySeconds;
    // While a push is running this is skipped, or the enemy in sight would stop the player again
    // at once.
    if ((nearestSeen || remembered) && input.Time >= _pushUntil) {
        if (!_shooting) {
            _shooting = true;
            _shootingSince = input.Time;
        }
        // The later of the two times counts. Shooting since 10 s with a hit at 12 s, the player
        // stands until 16 s, then pushes for 1.5 s from the frame that notices it.
        const double stalledSince = std::max(_shootingSince, _lastProgressTime);
        if (input.Time - stalledSince <= kStallSeconds) {
            _walking = false;
            _waiting = false;
            return {std::nullopt, PlanMode::Shoot};
        }
        // Something is in the way of the bullets: get closer.
        _shooting = false;
        _pushUntil = input.Time + kPushSeconds;
        _pushTarget = _lastSeen;
    }
    if (!nearestSeen && !remembered) _shooting = false;

    // If the enemy being pushed at dies, this fails and the normal approach takes over in the same
    // frame.
    if (input.Time < _pushUntil && _pushTarget && *_pushTarget < input.Enemies.size() &&
        input.Enemies[*_pushTarget].Alive) {
        return Steer(input, input.Enemies[*_pushTarget].Position, PlanMode::Push);
    }
    return Approach(input);
}

PlannerDecision AutoplayPlanner::Approach(const PlannerInput& input) {
    const bool targetGone = !_target || *_target >= input.Enemies.size() || !input.Enemies[*_target].Alive;
    // A lost target is replaced at once; otherwise the choice stands for a second, which also
    // limits how often the many path queries in Choose are made.
    if (targetGone || input.Time - _chosenAt >= kRechooseSeconds) Choose(input);
    if (!_target) {
        _walking = false;
        return {std::nullopt, PlanMode::Wait};
    }
    const PlannerEnemy& enemy = input.Enemies[*_target];
    glm::vec3 goal = StandingPoint(enemy, _side);
    if (FlatDistance(input.PlayerPosition, goal) < kCloseInDistance) goal = enemy.Position;

    // Steer comes first because it fills _path, which the look-ahead below samples.
    PlannerDecision decision = Steer(input, goal, PlanMode::Approach);
    if (!decision.Direction) return decision;

    // Looks a little way along the path for a cone the player would walk into.
    bool coneAhead = false;
    // Waiting helps only while the player is still out of sight, so a player already watched keeps
    // moving.
    if (input.Time >= _coneIgnoredUntil && !Watched(input, input.PlayerPosition)) {
        glm::vec3 from = input.PlayerPosition;
        float left = kLookAhead;
        for (std::size_t i = 1; i < _path.size() && left > 0 && !coneAhead; ++i) {
            const glm::vec3 to = _path[i];
            const float segment = FlatDistance(from, to);
            // On a long straight the samples lie at 0.5, 1.0 and 1.5 m: each takes 0.5 off the 1.2
            // m budget, and the last starts with 0.2 left. A segment shorter than a step is tested
            // once, at its far corner.
            for (float along = std::min(kSampleStep, segment); along <= segment && left > 0;
                 along += kSampleStep) {
                // The lower bound keeps two corners at the same spot from dividing by zero.
                const glm::vec3 sample = from + (to - from) * (along / std::max(segment, 1e-6f));
                if (Watched(input, sample)) {
                    coneAhead = true;
                    break;
                }
                left -= kSampleStep;
            }
            from = to;
        }
    }
    if (!coneAhead) {
        _waiting = false;
        return decision;
    }
    if (!_waiting) {
        _waiting = true;
        _waitingSince = input.Time;
    }
    if (input.Time - _waitingSince > kMaxConeWaitSeconds) {
        // The cone does not move off: through it, and fight if it comes to that.
        _waiting = false;
        // Without this pause the same cone would start a new wait on the next frame.
        _coneIgnoredUntil = input.Time + kConeIgnoreSeconds;
        return decision;
    }
    // Standing for a cone must not count as being stuck, so the next walk starts with a fresh
    // anchor.
    _walking = false;
    return {std::nullopt, PlanMode::WaitForCone};
}

PlannerDecision AutoplayPlanner::Steer(const PlannerInput& input, const glm::vec3& goal, PlanMode mode) {
    _path.clear();
    // With no path, a straight line to the goal stands in, so the player still tries to move.
    if (!_world.FindPath(input.PlayerPosition, goal, _path) || _path.empty()) {
        _path.clear();
        _path.push_back(input.PlayerPosition);
        _path.push_back(goal);
    }
    const std::optional<glm::vec2> direction = DirectionAlong(input.PlayerPosition, _path, goal);
    if (!direction) {
        _walking = false;
        return {std::nullopt, mode};
    }

    // The anchor moves up whenever the player gets more than 0.5 m from it. Its time therefore
    // tells how long the player has stayed near one spot while walking.
    if (!_walking || FlatDistance(input.PlayerPosition, _stuckAnchor) > kStuckDistance) {
        _walking = true;
        _stuckAnchor = input.PlayerPosition;
        _stuckSince = input.Time;
    } else if (input.Time - _stuckSince > kStuckSeconds) {
        // Walking on the spot: that standing point is out of reach for now.
        if (mode == PlanMode::Approach && _target) {
            // Only this enemy and side are banned. Stuck at 20 s, the pair is out until 26 s, and
            // clearing _chosenAt makes the next approach choose again.
            _bans.push_back({*_target, _side, input.Time + kBanSeconds});
            _chosenAt = -1e9;
        }
        // Also ends a push that is getting nowhere.
        _pushUntil = -1e9;
        _stuckAnchor = input.PlayerPosition;
        _stuckSince = input.Time;
    }
    return {direction, mode};
}

std::optional<glm::vec2> AutoplayPlanner::DirectionAlong(const glm::vec3& from,
                                                         std::span<const glm::vec3> path,
                                                         const glm::vec3& goal) const {
    // Corner 0 is the start of the path. Corners within reach are skipped, which also keeps the
    // division away from zero lengths.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const glm::vec2 offset(path[i].x - from.x, path[i].z - from.z);
        const float distance = glm::length(offset);
        if (distance > kCornerReach) return offset / distance;
    }
    // Past the last corner: straight on to the goal, which the path may fall short of.
    const glm::vec2 offset(goal.x - from.x, goal.z - from.z);
    const float distance = glm::length(offset);
    if (distance > kCornerReach) return offset / distance;
    // Within 0.1 m of the goal there is nowhere left to walk, and the caller lets go of the stick.
    return std::nullopt;
}

void AutoplayPlanner::Choose(const PlannerInput& input) {
    _chosenAt = input.Time;
    std::erase_if(_bans, [&input](const Ban& ban) { return ban.Until <= input.Time; });

    std::optional<Choice> best;
    // Stays empty when the current pair is banned or has no path, so the old choice then gets no
    // protection from hysteresis.
    std::optional<float> current;
    for (std::size_t enemy = 0; enemy < input.Enemies.size(); ++enemy) {
        if (!input.Enemies[enemy].Alive) continue;
        for (int side = 0; side < kSides; ++side) {
            if (IsBanned(enemy, side, input.Time)) continue;
            const std::optional<float> score = ScoreCandidate(input, enemy, side);
            if (!score) continue;
            if (_target && enemy == *_target && side == _side) current = score;
            // The lowest score wins. On a tie the earlier candidate stays, which for one enemy is
            // the side nearer its back.
            if (!best || *score < best->Score) best = Choice{enemy, side, *score};
        }
    }
    if (!best) {
        // Everything is banned or out of reach: try the nearest living enemy from behind.
        _bans.clear();
        // With no living enemy left the target stays empty, and Approach answers with Wait.
        _target.reset();
        float nearest = std::numeric_limits<float>::infinity();
        for (std::size_t enemy = 0; enemy < input.Enemies.size(); ++enemy) {
            if (!input.Enemies[enemy].Alive) continue;
            const float distance = FlatDistance(input.Enemies[enemy].Position, input.PlayerPosition);
            if (distance < nearest) {
                nearest = distance;
                _target = enemy;
                _side = 0;
            }
        }
        return;
    }
    // A current score of 10 holds against a best of 8.8, since 10 is within 10.3, but gives way to
    // a best of 8.
    if (current && *current <= best->Score + kHysteresis) return;
    _target = best->Enemy;
    _side = best->Side;
}

// The score is in metres, lower being better. A 10 m path with 2 m of it watched, ending exactly
// at a point 90 degrees round, scores 10 + 6 + 2 + 0 = 18.
std::optional<float> AutoplayPlanner::ScoreCandidate(const PlannerInput& input, std::size_t enemy, int side) {
    const glm::vec3 point = StandingPoint(input.Enemies[enemy], side);
    _scratch.clear();
    if (!_world.FindPath(input.PlayerPosition, point, _scratch) || _scratch.empty()) return std::nullopt;
    const float length = PathLength(_scratch);
    const float shortfall = FlatDistance(_scratch.back(), point);
    // Runs smoothly from 0 behind the enemy through 0.5 at its flank to 1 in front.
    const float roundness = (1.0f - std::cos(glm::radians(SideAngle(side)))) / 2.0f;
    return length + kExposureWeight * Exposure(input, _scratch) + kFrontPenalty * roundness +
           kShortfallWeight * shortfall;
}

glm::vec3 AutoplayPlanner::StandingPoint(const PlannerEnemy& enemy, int side) const {
    // An enemy at the origin facing +z has side 0 at (0, 0, -3) and side 7 at (0, 0, 3).
    const glm::vec3 behind = -FlatForward(enemy.Forward);
    const glm::vec3 direction = Yawed(behind, SideAngle(side));
    return {enemy.Position.x + direction.x * kStandingDistance, enemy.Position.y,
            enemy.Position.z + direction.z * kStandingDistance};
}

float AutoplayPlanner::Exposure(const PlannerInput& input, std::span<const glm::vec3> path) {
    float exposed = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 from = path[i - 1];
        const glm::vec3 to = path[i];
        const float segment = FlatDistance(from, to);
        // Samples sit in the middle of each step: a 1.2 m segment is tested at 0.25 and 0.75 m, so
        // it adds at most 1 m. Segments of 0.25 m or less add nothing, and a zero length never
        // reaches the division.
        for (float along = kSampleStep / 2; along < segment; along += kSampleStep) {
            const glm::vec3 sample = from + (to - from) * (along / segment);
            if (Watched(input, sample)) exposed += kSampleStep;
        }
    }
    return exposed;
}

bool AutoplayPlanner::Watched(const PlannerInput& input, const glm::vec3& point) {
    for (std::size_t i = 0; i < input.Enemies.size(); ++i) {
        const PlannerEnemy& enemy = input.Enemies[i];
        // The cone test is plain arithmetic and goes first, so the world is asked about sight only
        // for points within an enemy's reach and opening.
        if (!enemy.Alive || !InCone(enemy, point)) continue;
        // The index passed on is the position in Enemies, so the world must number its enemies in
        // the same order as the snapshot.
        if (_world.SightClear(i, point)) return true;
    }
    return false;
}

bool AutoplayPlanner::IsBanned(std::size_t enemy, int side, double now) const {
    return std::any_of(_bans.begin(), _bans.end(), [&](const Ban& ban) {
        return ban.Enemy == enemy && ban.Side == side && ban.Until > now;
    });
}

}  // namespace qf::app
