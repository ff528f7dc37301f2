/*
 * Runs enemy content through the real template loader and a running level: patrol routes,
 * whole-level checks, the aim circle and firing. The route tests write JSON with Write and load it
 * through the manager. The level tests call LoadLevel, advance the loop with Frames where
 * behaviour needs time, and then read the enemies through Pool or Enemy. Broken content is
 * expected as a ContentError, whose file, pointer and problem are compared. A level check must be
 * stored in afterBuild before LoadLevel is called, because it runs during the load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderProperty.h"
#include "engine/scene/ContentError.h"
#include "game/gameplay/enemies/EnemyPatrolPath.h"
#include "game/gameplay/enemies/LevelContentChecks.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/lineofsight/ShootingRadiusView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "tests/game/gameplay/enemies/EnemyWorld.h"

namespace qf::enemytesting {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds nothing to EnemyWorld; TEST_F takes the suite name from the fixture class, so this gives
// the tests their own.
class EnemyContentTest : public EnemyWorld {};

TEST_F(EnemyContentTest, ARouteStartsWithTheReturnToThePostAndItsHeadingThenTheAuthoredSteps) {
    Write("templates/test/Route.json", R"({"objects": [{"name": "Post",
        "transform": {"position": [1, 0, 2], "rotation": [0, 135, 0]},
        "components": [{"type": "EnemyPatrolPath", "fields": {"_actions": [
            {"_type": 0, "_position": [4, 0, -1]},
            {"_type": 1, "_floatValue": -45},
            {"_type": 2, "_floatValue": 2.5}]}}]}]})");
    // The route is already complete when Instantiate returns, which is why the later move cannot
    // affect it.
    engine::scene::GameObject& post =
        manager->Instantiate(manager->LoadTemplate("templates/test/Route.json"));
    // Moving the post after it woke changes nothing: the route was fixed then.
    post.GetTransform().SetPosition({9, 0, 9});
    const std::vector<EnemyPatrolAction>& route = post.GetComponent<EnemyPatrolPath>()->Actions();
    // Two generated steps, the return to the post and its heading, come before the three authored
    // ones: 2 + 3 = 5.
    ASSERT_EQ(route.size(), 5u);
    EXPECT_EQ(route[0].Type(), EnemyPatrolActionType::MoveTo);
    // The first two steps are derived from the post's transform, so they are compared with a
    // tolerance. The authored steps below are compared exactly.
    EXPECT_LT(glm::length(route[0].Position() - glm::vec3(1, 0, 2)), 1e-5f);
    EXPECT_EQ(route[1].Type(), EnemyPatrolActionType::RotateTo);
    EXPECT_NEAR(route[1].FloatValue(), 135, 1e-3f);
    EXPECT_EQ(route[2], EnemyPatrolAction::MoveTo({4, 0, -1}));
    EXPECT_EQ(route[3], EnemyPatrolAction::RotateTo(-45));
    EXPECT_EQ(route[4], EnemyPatrolAction::Wait(2.5f));
}

TEST_F(EnemyContentTest, AMalformedStepFailsTheLoadNamingItsPlace) {
    struct Case {
        const char* step;
        // What follows the step's index in the error pointer; empty when the step as a whole is at
        // fault, as with the bare number 90.
        const char* member;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"_type": 3})", "/_type", "expected 0 (MoveTo), 1 (RotateTo) or 2 (Wait), got 3"},
        {R"({"_position": [1, 0, 0]})", "/_type", "missing"},
        {R"({"_type": 2, "_floatValue": -1})", "/_floatValue", "cannot be negative"},
        {R"({"_type": 0, "_position": [1, 0]})", "/_position", "expected an array of 3 numbers"},
        {R"({"_type": 1, "_angle": 90})", "/_angle", "not a member of a patrol step"},
        {R"(90)", "", "expected an object"},
    };
    int file = 0;
    for (const Case& c : cases) {
        // A separate name for each case, so the file named by the error identifies the case that
        // raised it.
        const std::string name = "templates/test/BadRoute" + std::to_string(file++) + ".json";
        // A valid wait step comes first, so the bad one has index 1. A missing type, for example,
        // must be reported at a place containing /_actions/1/_type, which shows that the index is
        // counted and not fixed at 0.
        Write(name, std::string(R"({"objects": [{"name": "Post", "components": [{"type": "EnemyPatrolPath",
            "fields": {"_actions": [{"_type": 2, "_floatValue": 1}, )") +
                        c.step + "]}}]}]}");
        try {
            // The error is due at loading, before anything is instantiated.
            manager->LoadTemplate(name);
            ADD_FAILURE() << c.step << " loaded";
        } catch (const engine::scene::ContentError& error) {
            EXPECT_EQ(error.File(), name);
            EXPECT_THAT(error.Pointer(), HasSubstr(std::string("/_actions/1") + c.member)) << c.step;
            EXPECT_THAT(error.Problem(), HasSubstr(c.problem)) << c.step;
        }
    }
}

TEST_F(EnemyContentTest, ALevelThatCannotBeFinishedFailsWhileItsContextIsBuilt) {
    // Starts with a comma because it continues a list of objects that already has entries.
    const std::string elevator = R"(, {"name": "ElevatorTrigger", "tag": "Elevator"})";
    // The trigger waits switched off for the goal; the whole elevator switched off is no way out.
    const std::string closedElevator = R"(, {"name": "ElevatorTrigger", "tag": "Elevator", "active": false})";
    const std::string hiddenElevator =
        R"(, {"name": "Elevator", "active": false, "children": [{"name": "ElevatorTrigger", "tag": "Elevator"}]})";
    struct Case {
        const char* name;
        std::vector<EnemyPlacement> enemies;
        std::string extra;
        const char* problem;  // empty: the level loads
    };
    // Each failing case breaks one requirement and meets the other, so the expected message can
    // have only one cause.
    const Case cases[] = {
        {"playable", {{{0, 0, 6}, 0}}, elevator, ""},
        {"no enemy", {}, elevator, "no active EnemyView"},
        {"closed elevator", {{{0, 0, 6}, 0}}, closedElevator, ""},
        {"no elevator", {{{0, 0, 6}, 0}}, "", "tagged \"Elevator\""},
        {"elevator switched off", {{{0, 0, 6}, 0}}, hiddenElevator, "tagged \"Elevator\""},
    };
    for (const Case& c : cases) {
        // Runs inside LoadLevel, so a ContentError thrown by the check comes out of that call and
        // reaches the catch below.
        afterBuild = [](engine::scene::Scene& scene, engine::di::Container& container) {
            CheckLevelContent(scene.Manager(), *container.Resolve<IEnemyViewPool>(), "scenes/Level.json");
        };
        try {
            LoadLevel({0, 0, 0}, 0, c.enemies, c.extra);
            // Reached only when the load succeeded, which is right only for a case with an empty
            // problem.
            EXPECT_STREQ(c.problem, "") << c.name << " loaded";
            EXPECT_EQ(Pool()->EnemyViews().size(), c.enemies.size()) << c.name;
        } catch (const engine::scene::ContentError& error) {
            EXPECT_EQ(error.File(), "scenes/Level.json") << c.name;
            // Needed because every text contains the empty string: the substring check below would
            // accept an error from a case that should have loaded.
            EXPECT_NE(std::string(c.problem), "") << c.name << ": " << error.what();
            EXPECT_THAT(error.Problem(), HasSubstr(c.problem)) << c.name;
        }
        // Runs after a failed load as well as a successful one, so the next case starts without
        // this level.
        EndLevel();
    }
}

TEST_F(EnemyContentTest, WithoutTheChecksALevelWithoutEnemiesBuildsNoEnemy) {
    // No afterBuild is set here. Each test gets its own fixture object, so the check from the
    // previous test does not carry over.
    LoadLevel({0, 0, 0}, 0, {});
    Frames(2);
    EXPECT_TRUE(Pool()->EnemyViews().empty());
    EXPECT_TRUE(level->GetContainer()->Resolve<EnemyInitializer>()->Presenters().empty());
}

TEST_F(EnemyContentTest, TheAimCircleShowsWhetherThePlayerAimsAtTheEnemyAndKeepsItsDashes) {
    LoadLevel({0, 0, -12}, 0, {{{0, 0, 6}, 0}});
    Frames(2);
    ShootingRadiusView& ring = *Enemy().ShootingRadius();
    // Read before the first switch, because the material changes with the aim state and the dash
    // count has to survive that.
    const float segments = ring.GetMaterial()->GetFloat(engine::render::ShaderProperty::SegmentCount());
    // Without this, a ring with no dashes at all would pass the comparisons below.
    ASSERT_GT(segments, 0);

    Enemy().SetIsAimedAt(true);
    EXPECT_EQ(ring.GetMaterial(), enemyConfig->CircleMaterialActive());
    EXPECT_FLOAT_EQ(ring.GetMaterial()->GetFloat(engine::render::ShaderProperty::SegmentCount()), segments);
    // Setting the same value twice must leave the active material in place, not toggle it.
    Enemy().SetIsAimedAt(true);
    EXPECT_EQ(ring.GetMaterial(), enemyConfig->CircleMaterialActive());
    Enemy().SetIsAimedAt(false);
    EXPECT_EQ(ring.GetMaterial(), enemyConfig->CircleMaterialNeutral());
    EXPECT_FLOAT_EQ(ring.GetMaterial()->GetFloat(engine::render::ShaderProperty::SegmentCount()), segments);
    // The ring spans the cone's reach.
    EXPECT_FLOAT_EQ(ring.GetTransform().LocalScale().x, 2 * Enemy().LineOfSightView()->ViewRadius());
}

TEST_F(EnemyContentTest, FiringWithoutAnAimTargetCreatesNoBullet) {
    LoadLevel({0, 0, -12}, 0, {{{0, 0, 6}, 0}});
    Frames(2);
    // The precondition of the test: with an aim target, firing could properly create a bullet.
    ASSERT_FALSE(Enemy().IsAiming());
    Enemy().Fire();
    // Gives a bullet one frame to appear before the search for it.
    Frames(1);
    EXPECT_TRUE(manager->FindObjectsOfType<ProjectileView>().empty());
}

}  // namespace
}  // namespace qf::enemytesting
