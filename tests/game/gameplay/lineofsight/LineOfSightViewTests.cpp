/*
 * Loads small JSON scenes with a viewer and boxes, then compares the cone's outline, sight queries
 * and shooting ring with values worked out from the geometry. The outline and its mesh are read
 * after a loop frame has run, while the queries are called straight after a load. Each load
 * replaces the scene, so the cone has to be fetched again through Cone() after it. Unless a case
 * overrides a field, the cone has a reach of 5, an opening of 45 degrees and rays that start at
 * height 1. The ring tests share one scene, loaded in their fixture's constructor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/di/Container.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/ContentError.h"
#include "game/gameplay/lineofsight/ShootingRadiusView.h"
#include "tests/game/gameplay/lineofsight/LineOfSightWorld.h"

namespace qf::sighttesting {
namespace {

using engine::scene::GameObject;
using ::testing::HasSubstr;

// Compares the length of the whole difference vector, so small errors on several axes add up
// against the one tolerance.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-3f; }

// A wall across the left half of the view at z 1.9..2.1; its edge at x -0.3 falls between two rays.
std::string LeftWall() { return Box("LeftWall", {-1.8f, 1, 2}, {3, 2, 0.2f}); }

using LineOfSightViewTest = LineOfSightWorld;

// Fifteen rays make 14 equal steps across 45 degrees, about 3.21 degrees each, with a ray on both
// edges of the opening.
TEST_F(LineOfSightViewTest, WithoutObstaclesTheDefaultConeIsAFanOfFifteenRays) {
    LoadScene(Viewer());
    loop.RunFrame();

    LineOfSightView& cone = Cone();
    ASSERT_EQ(cone.ViewPoints().size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        // Ray 0 lies at -22.5 degrees, ray 7 at 0, which gives the point (0, 1, 5), and ray 14 at
        // +22.5.
        EXPECT_THAT(cone.ViewPoints()[i],
                    Near(glm::vec3(0, 1, 0) + ViewCone::DirectionOfYaw(-22.5f + 45.0f / 14 * i) * 5.0f));
    }
    ASSERT_NE(cone.LineOfSightMesh(), nullptr);
    // The mesh has one vertex more than the outline, and each neighbouring pair of points makes
    // one triangle. Outline point i is therefore vertex i + 1, and vertex 8 is the middle ray. It
    // lies at height 0, without the ray origin's offset of 1.
    EXPECT_EQ(cone.LineOfSightMesh()->Vertices().size(), 16u);
    EXPECT_EQ(cone.LineOfSightMesh()->Indices().size(), 14u * 3);
    EXPECT_THAT(cone.LineOfSightMesh()->Vertices()[8].Position, Near(glm::vec3(0, 0, 5)));
    EXPECT_EQ(cone.Renderer()->GetMesh(), cone.LineOfSightMesh());
}

TEST_F(LineOfSightViewTest, TheOutlineStopsAtWallsWithTwoRefinedPointsAtTheirEdge) {
    LoadScene(Viewer() + "," + LeftWall());
    loop.RunFrame();

    const auto points = Cone().ViewPoints();
    // Five rays that hit, one refined point on the wall, one refined point past its edge and ten
    // open rays make 17.
    ASSERT_EQ(points.size(), 17u);
    // Rays at -22.5 .. -9.6 degrees meet the wall's face at z 1.9 (the physics rounds its corner
    // a little); then come the refined points either side of its edge, then the open rays.
    const glm::vec3 origin(0, 1, 0);
    // The fifth ray, at about -9.64 degrees, reaches z 1.9 at x -0.32, only 0.02 from the wall's
    // edge. The rounded corner can shift that hit, so the exact check covers the first four and
    // the next loop takes the fifth with a looser bound.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(points[i].z, 1.9f, 1e-3f) << i;
    for (std::size_t i = 4; i < 6; ++i) EXPECT_LT(glm::length(points[i] - origin), 2.5f) << i;
    // Point 5 is the refined point that still hits and point 6 the one that just misses. Both lie
    // left of centre, but point 6 runs on to the full reach of 5.
    EXPECT_NEAR(points[5].x, -0.3f, 0.05f);
    EXPECT_LT(points[6].x, 0.0f);
    for (std::size_t i = 6; i < points.size(); ++i)
        EXPECT_NEAR(glm::length(points[i] - origin), 5.0f, 1e-3f) << i;
    EXPECT_EQ(Cone().LineOfSightMesh()->Vertices().size(), 18u);
}

// A still cone keeps last frame's outline only while nothing it could meet has changed.
TEST_F(LineOfSightViewTest, TheOutlineFollowsAWallThatMovesAndTheConeThatTurns) {
    LoadScene(Viewer() + "," + LeftWall());
    loop.RunFrame();
    ASSERT_EQ(Cone().ViewPoints().size(), 17u);
    GameObject& wall = *manager.Find("LeftWall");

    // The cone itself stays still here, so only the wall's move can cause the new outline. At z 20
    // the wall is far outside the reach of 5.
    wall.GetTransform().SetPosition({-1.8f, 1, 20});
    loop.RunFrame();
    EXPECT_EQ(Cone().ViewPoints().size(), 15u) << "the wall moved out of reach";

    wall.GetTransform().SetPosition({-1.8f, 1, 2});
    loop.RunFrame();
    ASSERT_EQ(Cone().ViewPoints().size(), 17u) << "and back";
    const glm::vec3 first = Cone().ViewPoints().front();

    // Facing +x, the cone has the wall behind it, since the wall spans x -3.3 to -0.3. The world
    // has not changed this time, so the redraw must come from the cone's own turn.
    Cone().GetTransform().SetRotation(engine::scene::EulerDegrees({0, 90, 0}));
    loop.RunFrame();
    EXPECT_EQ(Cone().ViewPoints().size(), 15u) << "turned away from the wall";
    EXPECT_GT(glm::distance(Cone().ViewPoints().front(), first), 1.0f);

    // The cone turns back to where it saw 17 points, so a count of 15 shows that an inactive wall
    // no longer stops rays.
    wall.SetActive(false);
    Cone().GetTransform().SetRotation(engine::scene::EulerDegrees({0, 0, 0}));
    loop.RunFrame();
    EXPECT_EQ(Cone().ViewPoints().size(), 15u) << "the wall is gone";
}

TEST_F(LineOfSightViewTest, ViewCastReportsTheHitOrTheEndOfTheReach) {
    LoadScene(Viewer() + "," + LeftWall());
    LineOfSightView& cone = Cone();

    // At -20 degrees the ray meets the face z 1.9 at x -0.69, well inside the wall. The distance
    // runs along the ray: 1.9 / cos 20 is about 2.02.
    const ViewCastInfo blocked = cone.ViewCast(-20);
    EXPECT_TRUE(blocked.Hit);
    EXPECT_NEAR(blocked.Point.z, 1.9f, 1e-3f);
    EXPECT_NEAR(blocked.Distance, 1.9f / std::cos(20 * ViewCone::kDegreesToRadians), 1e-3f);
    EXPECT_EQ(blocked.Angle, -20.0f);

    // The opening does not limit a single cast: straight behind the viewer it still runs the full
    // reach and reports the end point as a miss.
    const ViewCastInfo open = cone.ViewCast(180);
    EXPECT_FALSE(open.Hit);
    EXPECT_THAT(open.Point, Near(glm::vec3(0, 1, -5)));
    EXPECT_EQ(open.Distance, 5.0f);
}

TEST_F(LineOfSightViewTest, CanSeeTargetNeedsReachOpeningAndOneClearSample) {
    // The obstacles text starts with its own comma because it is appended right after the viewer,
    // so an empty one still leaves a valid object list. The cone fields go inside the viewer's
    // component, without a leading comma.
    struct Case {
        std::string name;
        std::string obstacles;
        std::string coneFields;
        glm::vec3 target;
        bool seen;
    };
    const auto at = [](float yaw, float distance) { return ViewCone::DirectionOfYaw(yaw) * distance; };
    // The mask is read as one bit per layer: 256 is 1 << 8 and so includes layer 8, while 1
    // includes just layer 0.
    const Case cases[] = {
        {"in the open", "", "", {0, 0, 4}, true},
        {"exactly at the reach", "", "", {0, 0, 5}, true},
        {"a little beyond the reach", "", "", {0, 0, 5.05f}, false},
        {"on the edge of the opening", "", "", at(22.5f, 3), true},
        {"just outside the opening", "", "", at(23, 3), false},
        {"behind, with every ray clear", "", "", {0, 0, -2}, false},
        {"far below the rays", "", "", {0, -30, 4}, true},
        {"behind a wide wall", "," + Box("Wall", {0, 1, 2}, {6, 2, 0.2f}), "", {0, 0, 4}, false},
        {"a thin pillar hides only the centre",
         "," + Box("Pillar", {0, 1, 2}, {0.1f, 2, 0.1f}),
         "",
         {0, 0, 4},
         true},
        {"a wall off the obstacle layers",
         "," + Box("Glass", {0, 1, 2}, {6, 2, 0.2f}, R"(, "layer": 8)"),
         R"("_obstacleMask": 1)",
         {0, 0, 4},
         true},
        {"a wall on the obstacle layers",
         "," + Box("Wall", {0, 1, 2}, {6, 2, 0.2f}, R"(, "layer": 8)"),
         R"("_obstacleMask": 256)",
         {0, 0, 4},
         false},
        {"a trigger volume",
         "," + Box("Zone", {0, 1, 2}, {6, 2, 0.2f}, "", R"("_isTrigger": true)"),
         "",
         {0, 0, 4},
         true},
        {"a wider cone", "", R"("_viewAngle": 90)", at(40, 3), true},
        {"a longer reach", "", R"("_viewRadius": 8)", {0, 0, 7.5f}, true},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the walls and cone fields of one case out of the next.
        LoadScene(Viewer(c.coneFields) + c.obstacles);
        EXPECT_EQ(Cone().CanSeeTarget(c.target, 0.33f), c.seen) << c.name;
    }
}

// The target is given at height 3, yet its samples lie at height 1, the height of the ray origin.
// With a radius of 0.33 the near sample is at z 4 - 0.33 = 3.67, followed by the left and right
// ones at z 4.
TEST_F(LineOfSightViewTest, TheSamplesAreTakenNearSideFirstAtTheRayOriginsHeight) {
    LoadScene(Viewer() + "," + Box("Pillar", {0, 1, 2}, {0.1f, 2, 0.1f}));
    LineOfSightView& cone = Cone();

    EXPECT_TRUE(cone.CanSeeTarget({0, 3, 4}, 0.33f));
    EXPECT_THAT(cone.TargetPoints()[0], Near(glm::vec3(0, 1, 3.67f)));
    EXPECT_THAT(cone.TargetPoints()[1], Near(glm::vec3(-0.33f, 1, 4)));
    EXPECT_THAT(cone.TargetPoints()[2], Near(glm::vec3(0.33f, 1, 4)));
    // The pillar blocks the near sample and the left one is clear, which is why the call above
    // returned true.
    EXPECT_FALSE(cone.NoObstaclesToTarget(cone.TargetPoints()[0]));
    EXPECT_TRUE(cone.NoObstaclesToTarget(cone.TargetPoints()[1]));
}

TEST_F(LineOfSightViewTest, TheConeTakesOnlyTheYawOfTheTransformItFollows) {
    LoadScene(R"({"id": "body", "name": "Body", "transform": {"rotation": [10, 90, 0]}},)" +
              Viewer(R"("_followRotation": {"ref": "body"})"));
    LineOfSightView& cone = Cone();
    // The followed rotation is not applied by the load: until a frame runs, the cone still faces
    // +z and a target on +x is outside its opening.
    EXPECT_FALSE(cone.IsTargetInLineOfSightRange({4, 0, 0}));

    loop.RunFrame();
    EXPECT_NEAR(ViewCone::YawOf(cone.Transform().Rotation()), 90.0f, 1e-3f);
    EXPECT_THAT(cone.Transform().Forward(), Near(glm::vec3(1, 0, 0)));
    EXPECT_TRUE(cone.IsTargetInLineOfSightRange({4, 0, 0}));
    // With false the angle is measured from the cone's heading, with true from the world's +z.
    EXPECT_THAT(cone.AngleToDirection(0, false), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(cone.AngleToDirection(0, true), Near(glm::vec3(0, 0, 1)));

    // This frame begins with the cone already turned, so its outline is surely traced around the
    // new heading.
    loop.RunFrame();
    // Drawn around the new heading, in the cone's own space.
    EXPECT_THAT(cone.ViewPoints()[7], Near(glm::vec3(5, 1, 0)));
    // The outline point is in world space and moved to +x, while the same point in the mesh stays
    // on the cone's local +z.
    EXPECT_THAT(cone.LineOfSightMesh()->Vertices()[8].Position, Near(glm::vec3(0, 0, 5)));
}

class LineOfSightStepsTest : public LineOfSightWorld {};

TEST_F(LineOfSightStepsTest, AConeThatRoundsToNoRayStepFailsTheSceneLoad) {
    // With a container provider set, a bad cone makes the load throw. The next test sets none, and
    // there the same field is just logged.
    manager.SetSceneContainerProvider([](engine::scene::Scene&) { return engine::di::Container::Create(); });
    for (const std::string fields : {R"("_viewAngle": 1)", R"("_meshResolution": -1)"}) {
        try {
            LoadScene(Viewer(fields), "scenes/Bad.json");
            ADD_FAILURE() << fields << " loaded";
        } catch (const engine::scene::ContentError& error) {
            EXPECT_EQ(error.File(), "scenes/Bad.json");
            EXPECT_THAT(error.Problem(), HasSubstr("\"Viewer\""));
            EXPECT_THAT(error.Problem(), HasSubstr("at least 1"));
        }
    }
    // A failed load must leave no cone behind in any scene the manager still holds.
    for (std::size_t i = 0; i < manager.SceneCount(); ++i)
        EXPECT_EQ(manager.GetSceneAt(i).FindObjectOfType<LineOfSightView>(true), nullptr);

    // A valid load straight afterwards shows that the manager still works after the failures.
    LoadScene(Viewer(R"("_viewAngle": 4)"));
    EXPECT_EQ(Cone().Steps(), 1);
}

TEST_F(LineOfSightStepsTest, WithoutAContainerTheConeLogsTheErrorAndDrawsOneStep) {
    // The capture has to exist before the load, because the error is logged while the scene loads.
    engine::device::ScopedConsoleCapture console;
    LoadScene(Viewer(R"("_viewAngle": 1)"));
    EXPECT_TRUE(console.Contains(engine::device::ConsoleKind::Error,
                                 {"LineOfSightView", "\"Viewer\"", "_viewAngle"}));

    loop.RunFrame();
    // One step means two rays and a single triangle, hence two points and three indices.
    EXPECT_EQ(Cone().Steps(), 1);
    EXPECT_EQ(Cone().ViewPoints().size(), 2u);
    EXPECT_EQ(Cone().LineOfSightMesh()->Indices().size(), 3u);
}

class ShootingRadiusViewTest : public LineOfSightWorld {
  protected:
    ShootingRadiusViewTest() {
        // The ring's own Radius of 2 differs from the cone's reach of 5 on purpose of the checks,
        // so the scale tells which of them was used. Its parent is turned by 70 degrees so that an
        // inherited rotation would show.
        LoadScene(Viewer(R"("_viewRadius": 5)") +
                  R"(, {"name": "Enemy", "transform": {"rotation": [0, 70, 0]},
            "children": [{"name": "Ring", "components": [
                {"type": "MeshRenderer", "fields": {"_mesh": "Quad", "_shader": "DashedRing"}},
                {"type": "ShootingRadiusView", "fields": {"_lineOfSight": {"ref": "viewer"}, "_segmentLength": 0.3,
                    "_spaceLength": 0.2, "_width": 0.05, "_rotation": [90, 0, 0], "Radius": 2}}]}]})");
        ring = manager.GetActiveScene()->FindObjectOfType<ShootingRadiusView>();
    }

    static float Read(const engine::render::Material& material, int id) { return material.GetFloat(id); }

    ShootingRadiusView* ring = nullptr;
};

// A reach of 5 gives a scale of 10, the diameter. A dash and its gap take 0.3 + 0.2 = 0.5 of a
// circumference of about 31.42, which is 62.8 and is cut down to 62 whole segments.
TEST_F(ShootingRadiusViewTest, TheRingIsSizedAndDashedForTheConesReach) {
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetTransform().LocalScale(), glm::vec3(10));
    const engine::render::Material& material = *ring->GetMaterial();
    const float circumference = 10 * 3.1415927f;
    EXPECT_EQ(Read(material, engine::render::ShaderProperty::SegmentCount()), 62.0f);
    EXPECT_FLOAT_EQ(Read(material, engine::render::ShaderProperty::SegmentSpacing()), 0.4f / circumference);
    EXPECT_FLOAT_EQ(Read(material, engine::render::ShaderProperty::LineWidth()), 0.1f / circumference);
    EXPECT_FLOAT_EQ(Read(material, engine::render::ShaderProperty::Radius()), 0.5f - 0.1f / circumference);
    EXPECT_EQ(ring->GetMaterial(),
              ring->GetGameObject().GetComponent<engine::render::MeshRenderer>()->SharedMaterial());

    // Without an argument the ring takes its own Radius of 2, which gives a scale of 4.
    ring->SetRadius();
    EXPECT_EQ(ring->GetTransform().LocalScale(), glm::vec3(4));
}

TEST_F(ShootingRadiusViewTest, ItKeepsItsWorldRotationWhateverTheEnemyDoes) {
    loop.RunFrame();
    const glm::quat expected = engine::scene::EulerDegrees({90, 0, 0});
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(ring->GetTransform().Rotation(), expected)), 1.0f, 1e-5f);
    ring->GetTransform().Parent()->Rotate({0, 45, 0});
    // The ring corrects its rotation during a frame, so the parent's turn needs one before the
    // check.
    loop.RunFrame();
    EXPECT_NEAR(std::abs(glm::dot(ring->GetTransform().Rotation(), expected)), 1.0f, 1e-5f);
}

TEST_F(ShootingRadiusViewTest, ANewMaterialIsDrawnAndGetsTheDashesOfTheNextResize) {
    // This shared pointer keeps the first material alive after the swap, so its values can still
    // be read at the end.
    const std::shared_ptr<engine::render::Material> authored = ring->GetMaterial();
    auto active = std::make_shared<engine::render::Material>(engine::render::ShaderKind::DashedRing);

    ring->SetMaterial(active);
    EXPECT_EQ(ring->GetGameObject().GetComponent<engine::render::MeshRenderer>()->SharedMaterial(), active);
    // The swap alone writes no dash values; they arrive with the next SetRadius.
    EXPECT_FALSE(active->HasProperty(engine::render::ShaderProperty::SegmentCount()));

    ring->SetRadius(1);
    // Radius 1 has a circumference of about 6.28, and 6.28 / 0.5 is cut down to 12. The replaced
    // material keeps its 62, since a resize writes just to the current one.
    EXPECT_EQ(Read(*active, engine::render::ShaderProperty::SegmentCount()), 12.0f);
    EXPECT_EQ(Read(*authored, engine::render::ShaderProperty::SegmentCount()), 62.0f);
}

}  // namespace
}  // namespace qf::sighttesting
