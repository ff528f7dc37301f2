/*
 * Checks components that move or turn interface elements, using JSON scenes and frames of 1/60
 * second. Two tests build on a shared canvas fragment and follow a RectTransform's anchored
 * position, one through a culling wrap and one through a sway that ignores the time scale. The
 * last one works on plain transforms and adds its camera halfway, to compare behaviour with and
 * without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../screen/UiSceneFixture.h"
#include "engine/render/components/Camera.h"
#include "game/foundation/components/FloatingPosition.h"

namespace qf {
namespace {

using engine::scene::GameObject;
using uitesting::UiSceneFixture;

// An unfinished fragment: it stops inside the canvas's children array, so a scene that uses it
// must close the array and the canvas with "]}" after its last child.
constexpr const char* kCanvas = R"({"name": "Canvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [)";

class UiMotionComponentsTests : public UiSceneFixture {};

TEST_F(UiMotionComponentsTests, ObjectHorizontalMovementReentersFromTheRightOnceCulled) {
    LoadScene(std::string(R"({"objects": [)") + kCanvas + R"(
        {"id": "viewport", "name": "Viewport", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "RectMask2D"}], "children": [
            {"name": "Cloud", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                                     "anchoredPosition": [60, 0], "sizeDelta": [100, 100]}},
                {"id": "cloudImage", "type": "Image"},
                {"type": "ObjectHorizontalMovement", "fields": {"_speed": -600, "_image": {"ref": "cloudImage"},
                                                                "_referenceRect": {"ref": "viewport"}}}]}]}]}]})");
    auto& cloud = *Find("Canvas/Viewport/Cloud").GetComponent<engine::ui::RectTransform>();
    float before = cloud.AnchoredPosition().x;
    bool wrapped = false;
    // The cloud moves left, so an x larger than in the previous frame can only be the jump back.
    // From 60 at 10 units a frame that takes 11 frames; the cap of 30 ends the loop if no jump
    // comes.
    for (int i = 0; i < 30 && !wrapped; ++i) {
        before = cloud.AnchoredPosition().x;
        loop.RunFrame();
        wrapped = cloud.AnchoredPosition().x > before;
    }
    ASSERT_TRUE(wrapped);
    // 10 units a frame: it was culled in the frame its right edge reached the mask's left edge
    // (centre at -50), and came back at the reference rectangle's width.
    EXPECT_FLOAT_EQ(before, -40);
    EXPECT_NEAR(cloud.AnchoredPosition().x, 400, 1e-3f);
    // One more frame shows that the jump happens once and leftward movement goes on from there:
    // 400 - 10 = 390.
    loop.RunFrame();
    EXPECT_NEAR(cloud.AnchoredPosition().x, 390, 1e-3f);
}

TEST_F(UiMotionComponentsTests, FloatingPositionSwaysInUnscaledTime) {
    LoadScene(std::string(R"({"objects": [)") + kCanvas + R"(
        {"name": "Badge", "components": [{"type": "RectTransform"},
            {"type": "FloatingPosition", "fields": {"xAmount": 300, "yAmonut": -100, "speed": 2, "Active": true}}]}]},
        {"name": "World", "transform": {"position": [1, 1, 1]}, "components": [
            {"type": "FloatingPosition", "fields": {"xAmount": 3, "yAmonut": 0, "speed": 2}}]}]})");
    auto& badge = *Find("Canvas/Badge").GetComponent<engine::ui::RectTransform>();
    GameObject& world = Find("World");
    // Scaled time stands still from here, so whatever moves must be reading unscaled time.
    loop.SetTimeScale(0);
    float expected = 0;
    const float delta = 1.0f / 60;
    for (int i = 1; i <= 40; ++i) {
        loop.RunFrame();
        // Adds up the offset frame by frame, sin(2t) times the frame's length, as the component is
        // expected to do. The exact integral would differ slightly from this sum. Each object's
        // amount is applied as a factor afterwards.
        expected += std::sin(static_cast<float>(i) * delta * 2) * delta;
    }
    EXPECT_NEAR(badge.AnchoredPosition().x, 300 * expected, 1e-2f);
    EXPECT_NEAR(badge.AnchoredPosition().y, -100 * expected, 1e-2f);
    // An object without a RectTransform sways in world position instead, starting from its own x
    // of 1. Its scene entry leaves Active out, so this also covers the default.
    EXPECT_NEAR(world.GetTransform().Position().x, 1 + 3 * expected, 1e-3f);

    // Switches off the component's own flag while the object stays active. The position must then
    // match exactly, because nothing may write to it.
    badge.GetGameObject().GetComponent<FloatingPosition>()->SetActive(false);
    const glm::vec2 stopped = badge.AnchoredPosition();
    Frames(10);
    EXPECT_EQ(badge.AnchoredPosition(), stopped);
}

TEST_F(UiMotionComponentsTests, LookAtCameraTurnsLikeTheUiCamera) {
    LoadScene(R"({"objects": [{"name": "Label", "transform": {"rotation": [0, 10, 0]},
                               "components": [{"type": "LookAtCamera"}]}]})");
    GameObject& label = Find("Label");
    const glm::quat before = label.GetTransform().Rotation();
    loop.RunFrame();
    // Without a camera to follow, the label keeps its rotation bit for bit.
    EXPECT_EQ(label.GetTransform().Rotation(), before);

    // The camera appears after the label has already run a frame, so the component must be able to
    // pick it up late.
    GameObject& camera = Create("UiCamera");
    camera.SetTag("CameraUi");
    camera.AddComponent<engine::render::Camera>();
    camera.GetTransform().SetRotation(engine::scene::EulerDegrees({20, 30, 0}));
    loop.RunFrame();
    // The label copies the camera's rotation rather than pointing at its position. The absolute
    // value is there because opposite quaternions mean the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(label.GetTransform().Rotation(), camera.GetTransform().Rotation())), 1,
                1e-5f);
    manager->DestroyImmediate(camera);
}

}  // namespace
}  // namespace qf
