/*
 * Checks the arithmetic and state around the view without opening a window: projecting world
 * points to the screen and back to rays, choosing a portrait window size, and deciding when focus
 * changes pause the game. Camera tests set position and rotation, take the camera's data for an
 * aspect ratio and pass the same screen size to the projection. The window and pause tests run
 * through tables of inputs and expected results.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/FocusPause.h"
#include "engine/render/Window.h"

namespace engine::render {
namespace {

// Portrait, in pixels; its centre is (540, 960).
constexpr glm::vec2 kScreen{1080, 1920};

TEST(CameraTest, LooksAlongPlusZWithPlusXOnTheRight) {
    PerspectiveCamera camera;
    const auto data = camera.Data(kScreen.x / kScreen.y);
    const auto centre = WorldToScreenPoint(data, {0, 0, 10}, kScreen);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 540, 1e-2f);
    EXPECT_NEAR(centre->y, 960, 1e-2f);
    // The third component is the depth in world units in front of the camera, not a normalised 0
    // to 1 value.
    EXPECT_NEAR(centre->z, 10, 1e-4f);
    const auto right = WorldToScreenPoint(data, {1, 0, 10}, kScreen);
    const auto up = WorldToScreenPoint(data, {0, 1, 10}, kScreen);
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 540);
    EXPECT_GT(up->y, 960) << "screen points have their origin at the bottom";
    EXPECT_FALSE(WorldToScreenPoint(data, {0, 0, -1}, kScreen)) << "behind the camera";
}

TEST(CameraTest, TurningRightBringsPlusXIntoView) {
    PerspectiveCamera camera;
    // A positive quarter turn about +Y carries the forward axis from +Z to +X, so a point at x 10
    // lands in the middle of the 100 pixel wide screen.
    camera.Rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(glm::distance(camera.Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    const auto point = WorldToScreenPoint(camera.Data(1), {10, 0, 0}, {100, 100});
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 50, 1e-3f);
}

TEST(CameraTest, ScreenRaysHitWhatWasProjectedThere) {
    PerspectiveCamera camera;
    camera.Position = {0, 12, -8};
    // A positive turn about +X tips the view downwards, so from 12 up and 8 back the camera looks
    // at the ground around the origin.
    camera.Rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0));
    const auto data = camera.Data(kScreen.x / kScreen.y);
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 2), glm::vec3(-2, 1, 5)}) {
        const auto screen = WorldToScreenPoint(data, world, kScreen);
        ASSERT_TRUE(screen);
        const Ray ray = ScreenPointToRay(data, glm::vec2(*screen), kScreen);
        const glm::vec3 toWorld = glm::normalize(world - ray.Origin);
        // A cosine above 0.99999 allows about a quarter of a degree between the ray and the true
        // direction. Comparing directions from the ray's own origin keeps the check independent of
        // where along the view line the ray starts.
        EXPECT_GT(glm::dot(toWorld, ray.Direction), 0.99999f) << world.x << "," << world.z;
    }
}

TEST(WindowSizeTest, PortraitDefaultFitsTheUsableScreen) {
    struct Case {
        glm::ivec2 usable;
        glm::ivec2 expected;
    };
    // The window may take 0.9 of the usable size in both directions, and fractions are cut off. A
    // height of 720 gives 648, whose 9:16 width of 364.5 becomes 364; a width of 400 gives 360 and
    // so a height of 640.
    const Case cases[] = {
        {{2560, 1440}, {540, 960}},                             // fits as it is
        {{1280, 1024}, {518, 921}},                             // 1024 × 0.9 = 921.6 high
        {{1366, 720}, {364, 648}},  {{400, 2000}, {360, 640}},  // narrow: the width limits
        {{0, 0}, {540, 960}},                                   // unknown display
    };
    for (const auto& c : cases) {
        const auto size = FitPortraitWindowSize(c.usable);
        EXPECT_EQ(size, c.expected) << c.usable.x << "x" << c.usable.y;
        EXPECT_NEAR(static_cast<float>(size.x) / static_cast<float>(size.y), 9.0f / 16, 0.005f);
    }
}

TEST(FocusPauseTest, FocusLossAndMinimisingPauseUntilBothAreUndone) {
    struct Step {
        enum { Focus, Blur, Minimise, Restore } action;
        bool paused;
        bool focused;
    };
    // One sequence, not separate cases: every row starts from the state the previous one left.
    // Restoring while blurred stays paused, and so does gaining focus while minimised. Being
    // minimised also reports the window as unfocused, even when no blur came first.
    const Step steps[] = {
        {Step::Blur, true, false},     {Step::Focus, false, true},   {Step::Minimise, true, false},
        {Step::Blur, true, false},     {Step::Restore, true, false}, {Step::Focus, false, true},
        {Step::Minimise, true, false}, {Step::Focus, true, false},   {Step::Restore, false, true},
    };
    FocusPause state;
    EXPECT_FALSE(state.Paused());
    int index = 0;
    for (const auto& step : steps) {
        switch (step.action) {
            case Step::Focus:
                state.SetFocused(true);
                break;
            case Step::Blur:
                state.SetFocused(false);
                break;
            case Step::Minimise:
                state.SetMinimised(true);
                break;
            case Step::Restore:
                state.SetMinimised(false);
                break;
        }
        EXPECT_EQ(state.Paused(), step.paused) << "step " << index;
        EXPECT_EQ(state.Focused(), step.focused) << "step " << index;
        ++index;
    }
}

}  // namespace
}  // namespace engine::render
