#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/EnemyPatrolPath.h"
#include "tests/game/gameplay/enemies/EnemyWorld.h"

namespace qf::enemytesting {
namespace {

constexpr const char* kLevelTemplate = "templates/gameplay/Level01.json";
// The character controllers' radius and the height of their capsule's centre.
constexpr float kCharacterRadius = 0.35f;
constexpr float kCharacterMiddle = 0.9f;
// How close a path has to end to its target to count as arriving there.
constexpr float kArrival = 0.05f;

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

std::string Name(const EnemyView& enemy) { return enemy.GetGameObject().Name(); }

// The first level in a scene of its own, woken with the game's enemy context, so the navigation
// mesh is the one its surface built and the enemies run their real states.
class Level01Test : public EnemyWorld {
  protected:
    void LoadLevel01() {
        Write("scenes/Level01.json",
              std::string(R"({"objects": [{"template": ")") + kLevelTemplate + "\"}]}");
        manager->RegisterScene(kLevelIndex, "scenes/Level01.json");
        manager->SetSceneContainerProvider(
            [this](engine::scene::Scene& scene) { return BuildLevelContext(scene); });
        manager->LoadSceneNow(kLevelIndex);
    }

    std::vector<EnemyView*> Enemies() const { return manager->FindObjectsOfType<EnemyView>(); }
    ElevatorView& Elevator() const { return *manager->FindObjectOfType<ElevatorView>(); }
    glm::vec3 Start() const { return manager->Find("PlayerStart")->GetTransform().Position(); }
    glm::vec3 Inside() const { return Elevator().PlayerInsidePosition()->Position(); }

    // The point of every MoveTo of the enemy's route, the post first.
    static std::vector<glm::vec3> RoutePoints(EnemyView& enemy) {
        std::vector<glm::vec3> points;
        for (const EnemyPatrolAction& action : enemy.PatrolPath()->Actions()) {
            if (action.Type() == EnemyPatrolActionType::MoveTo) points.push_back(action.Position());
        }
        return points;
    }

    // A complete path that ends where it was asked to.
    ::testing::AssertionResult Reaches(const glm::vec3& from, const glm::vec3& to) {
        engine::navigation::NavPath path;
        if (!navigation->FindPath(from, to, path))
            return ::testing::AssertionFailure() << "no path: " << path.error;
        if (path.partial) {
            return ::testing::AssertionFailure()
                   << "only a partial path, ending " << Flat(path.points.back(), to) << " m short";
        }
        if (Flat(path.points.back(), to) > kArrival)
            return ::testing::AssertionFailure()
                   << "the path ends " << Flat(path.points.back(), to) << " m off";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult OnNavMesh(const glm::vec3& point) const {
        const std::optional<glm::vec3> nearest = navigation->NearestPoint(point);
        if (!nearest) return ::testing::AssertionFailure() << "no navigation mesh near it";
        if (Flat(*nearest, point) > kArrival)
            return ::testing::AssertionFailure() << "the mesh is " << Flat(*nearest, point) << " m away";
        return ::testing::AssertionSuccess();
    }

    // Slides the car's door open and builds the mesh again, as if the goal had been reached.
    void OpenElevator() {
        Elevator().OpenDoor();
        Seconds(1.5f);
        ASSERT_EQ(manager->FindObjectOfType<engine::navigation::NavMeshSurface>()->Rebuild(), "");
    }

    bool AnyEnemyLeftPatrol() const {
        for (std::size_t i = 0; i < Pool()->EnemyViews().size(); ++i) {
            if (State(i) != EnemyState::Patrol) return true;
        }
        return false;
    }
};

TEST_F(Level01Test, HoldsOnePlayerAtTheStartOneElevatorAndAHandfulOfEnemies) {
    LoadLevel01();
    const std::vector<PlayerView*> players = manager->FindObjectsOfType<PlayerView>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_LT(Flat(players[0]->GetTransform().Position(), Start()), 0.01f);
    EXPECT_EQ(manager->FindObjectsOfType<ElevatorView>().size(), 1u);
    const std::size_t enemies = Enemies().size();
    EXPECT_GE(enemies, 6u);
    EXPECT_LE(enemies, 10u);
    // Every enemy takes part: the level's goal counts the pool.
    EXPECT_EQ(Pool()->EnemyViews().size(), enemies);
    EXPECT_EQ(level->GetContainer()->Resolve<EnemyInitializer>()->Presenters().size(), enemies);
}

TEST_F(Level01Test, TheStartEveryPatrolPointAndTheCarStandOnAFloor) {
    LoadLevel01();
    std::vector<std::pair<std::string, glm::vec3>> spots = {{"start", Start()}, {"car", Inside()}};
    for (EnemyView* enemy : Enemies()) {
        for (const glm::vec3& point : RoutePoints(*enemy)) spots.emplace_back(Name(*enemy), point);
    }
    for (const auto& [what, point] : spots) {
        SCOPED_TRACE(what);
        engine::physics::RaycastHit hit;
        ASSERT_TRUE(physics->Raycast(point + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0), 1.0f, &hit));
        EXPECT_TRUE(hit.GameObject().CompareTag("Floor")) << hit.GameObject().Name();
        EXPECT_NEAR(hit.point.y, point.y, 0.05f);
    }
}

TEST_F(Level01Test, ItsSurfaceBuildsTheNavigationMeshWhenTheLevelWakes) {
    LoadLevel01();
    const auto* surface = manager->FindObjectOfType<engine::navigation::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->LastError(), "");
    ASSERT_NE(navigation->GetNavMesh(), nullptr);
    // Walls and crates cut the floor up: far more than one polygon per room.
    EXPECT_GT(navigation->GetNavMesh()->PolygonCount(), 20);
}

TEST_F(Level01Test, EveryEnemyCanBeReachedOnFootFromTheStart) {
    LoadLevel01();
    for (EnemyView* enemy : Enemies()) {
        SCOPED_TRACE(Name(*enemy));
        EXPECT_TRUE(OnNavMesh(enemy->GetTransform().Position()));
        EXPECT_TRUE(Reaches(Start(), enemy->GetTransform().Position()));
    }
}

TEST_F(Level01Test, EveryPatrolLegRunsOnTheNavigationMesh) {
    LoadLevel01();
    for (EnemyView* enemy : Enemies()) {
        const std::vector<glm::vec3> points = RoutePoints(*enemy);
        ASSERT_FALSE(points.empty());
        // The post is where the enemy stands.
        EXPECT_LT(Flat(points.front(), enemy->GetTransform().Position()), 0.01f) << Name(*enemy);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const glm::vec3& next = points[(i + 1) % points.size()];
            SCOPED_TRACE(Name(*enemy) + " leg " + std::to_string(i));
            EXPECT_TRUE(OnNavMesh(points[i]));
            if (points.size() > 1) {
                EXPECT_TRUE(Reaches(points[i], next));
            }
        }
    }
}

TEST_F(Level01Test, TheRoutesMixWalkersTurnersAndStandingGuards) {
    LoadLevel01();
    int loops = 0, turnersInPlace = 0, turning = 0;
    for (EnemyView* enemy : Enemies()) {
        const auto& actions = enemy->PatrolPath()->Actions();
        const auto count = [&](EnemyPatrolActionType type) {
            return std::count_if(actions.begin() + 2, actions.end(),
                                 [type](const EnemyPatrolAction& action) { return action.Type() == type; });
        };
        const auto moves = count(EnemyPatrolActionType::MoveTo);
        const auto turns = count(EnemyPatrolActionType::RotateTo);
        if (moves >= 1 && moves <= 3) ++loops;
        if (moves == 0 && turns > 0) ++turnersInPlace;
        if (turns > 0) ++turning;
        // Every enemy pauses somewhere, so a careful player can time a pass.
        EXPECT_GT(count(EnemyPatrolActionType::Wait), 0) << Name(*enemy);
    }
    EXPECT_GE(loops, 3);
    EXPECT_GE(turnersInPlace, 1);
    EXPECT_LE(turnersInPlace, 2);
    EXPECT_GE(turning, 4);
}

TEST_F(Level01Test, TheOpenCarCanBeReachedFromTheStart) {
    LoadLevel01();
    OpenElevator();
    EXPECT_TRUE(OnNavMesh(Inside()));
    EXPECT_TRUE(Reaches(Start(), Inside()));
}

// The ride walks the character along x to the car's middle, then along +z into it: from anywhere
// the trigger can catch it, both walks must be clear once the door is open.
TEST_F(Level01Test, TheRideWalksIntoTheCarFromAnywhereInItsTrigger) {
    LoadLevel01();
    OpenElevator();
    engine::scene::GameObject& trigger = *Elevator().EnterTrigger();
    const auto* box = trigger.GetComponent<engine::physics::BoxCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsTrigger());
    const glm::vec3 centre = box->WorldCenter();
    const glm::vec3 half = box->Size() * 0.5f;
    const glm::vec3 inside = Inside();
    EXPECT_GT(inside.z, centre.z + half.z) << "the car must lie ahead of its trigger in +z";
    EXPECT_LT(std::abs(inside.x - centre.x), half.x);

    // The near side is where a character walking in first touches the trigger; on the far side the
    // door frame keeps its centre a little short of the trigger's edge.
    for (const float dz : {-half.z - kCharacterRadius + 0.05f, 0.0f, half.z - 0.2f}) {
        for (const float dx : {-half.x - 0.2f, -half.x * 0.5f, 0.0f, half.x * 0.5f, half.x + 0.2f}) {
            const glm::vec3 entry(centre.x + dx, kCharacterMiddle, centre.z + dz);
            SCOPED_TRACE("entering at x " + std::to_string(entry.x) + ", z " + std::to_string(entry.z));
            const glm::vec3 turn(inside.x, kCharacterMiddle, entry.z);
            engine::physics::RaycastHit hit;
            if (Flat(entry, turn) > 0.01f) {
                EXPECT_FALSE(physics->SphereCast(entry, kCharacterRadius, glm::normalize(turn - entry),
                                                 Flat(entry, turn), &hit))
                    << "sideways walk blocked by " << hit.GameObject().Name();
            }
            EXPECT_FALSE(
                physics->SphereCast(turn, kCharacterRadius, glm::vec3(0, 0, 1), inside.z - turn.z, &hit))
                << "walk in blocked by " << hit.GameObject().Name();
        }
    }
}

// Left at the start, the player stays unseen while every enemy walks its whole route with the real
// agent: nobody gets stuck on a crate or a door frame.
TEST_F(Level01Test, EveryPatrolRunsItsRouteWhileTheStartStaysUnseen) {
    // The agent stops within its stopping distance of a point.
    constexpr float kReached = 0.7f;
    LoadLevel01();
    const std::vector<EnemyView*> enemies = Enemies();
    std::vector<std::vector<glm::vec3>> routes;
    std::vector<std::vector<float>> closest;
    for (EnemyView* enemy : enemies) {
        routes.push_back(RoutePoints(*enemy));
        closest.emplace_back(routes.back().size(), std::numeric_limits<float>::infinity());
    }
    const auto allReached = [&] {
        for (const std::vector<float>& distances : closest) {
            for (const float distance : distances) {
                if (distance >= kReached) return false;
            }
        }
        return true;
    };
    bool seen = false;
    const int frames = static_cast<int>(std::lround(60.0f / kFrame));
    for (int frame = 0; frame < frames && !seen && !allReached(); ++frame) {
        loop.RunFrame();
        seen = AnyEnemyLeftPatrol();
        for (std::size_t e = 0; e < enemies.size(); ++e) {
            const glm::vec3 at = enemies[e]->GetTransform().Position();
            for (std::size_t p = 0; p < routes[e].size(); ++p)
                closest[e][p] = std::min(closest[e][p], Flat(at, routes[e][p]));
        }
    }
    EXPECT_FALSE(seen);
    for (std::size_t e = 0; e < enemies.size(); ++e) {
        for (std::size_t p = 0; p < routes[e].size(); ++p) {
            EXPECT_LT(closest[e][p], kReached) << Name(*enemies[e]) << " never reached point " << p;
        }
    }
}

struct Corridor {
    const char* name;
    glm::vec3 middle;
};

void PrintTo(const Corridor& corridor, std::ostream* out) { *out << corridor.name; }

class Level01CorridorTest : public Level01Test, public ::testing::WithParamInterface<Corridor> {};

// A careless player who stops in a corridor is found there within a patrol cycle.
TEST_P(Level01CorridorTest, APlayerWaitingInItIsSeen) {
    LoadLevel01();
    Player().GetTransform().SetPosition(GetParam().middle);
    EXPECT_TRUE(RunUntil([this] { return AnyEnemyLeftPatrol(); }, 30));
}

INSTANTIATE_TEST_SUITE_P(Corridors, Level01CorridorTest,
                         ::testing::Values(Corridor{"South", {0, 0, 5.5f}}, Corridor{"West", {-10.5f, 0, 14}},
                                           Corridor{"East", {10.5f, 0, 17.5f}},
                                           Corridor{"North", {0, 0, 31}}),
                         [](const ::testing::TestParamInfo<Corridor>& info) { return info.param.name; });

}  // namespace
}  // namespace qf::enemytesting
