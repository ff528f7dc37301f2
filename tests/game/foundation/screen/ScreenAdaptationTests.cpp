/*
 * Checks how canvases fit the screen: the aspect ratio and safe area helpers, the adjuster that
 * changes a canvas's reference size and insets its content, and the setter that gives a canvas its
 * UI camera. Screen sizes and insets come from scoped overrides, which may be nested, the
 * innermost one winning until its block ends. The adjuster acts when its canvas becomes active and
 * again on frames, so tests that change the screen afterwards run a frame before they expect a new
 * layout.
 */
#include <gtest/gtest.h>

#include "UiSceneFixture.h"
#include "engine/device/Console.h"
#include "engine/render/components/Camera.h"
#include "game/foundation/screen/AspectRatioUtility.h"
#include "game/foundation/screen/CanvasAdjuster.h"
#include "game/foundation/screen/CanvasCameraSetter.h"
#include "game/foundation/screen/SafeAreaUtility.h"

namespace qf {
namespace {

using engine::device::SafeAreaInsets;
using engine::device::Screen;
using uitesting::UiSceneFixture;

TEST(AspectRatioUtilityTests, FactorsOfCommonScreens) {
    struct Case {
        int width;
        int height;
        float aspect;
        float factor;
    };
    // The factor is 1080 / 1920 divided by the screen's aspect. For 1080 by 2340 that is 0.5625 /
    // 0.4615, or 1.21875, the same as 2340 / 1920; a landscape screen gives less than 1.
    const Case cases[] = {
        {1080, 1920, 0.5625f, 1},
        {1080, 2340, 1080.0f / 2340, 1.21875f},
        {1920, 1080, 1920.0f / 1080, 0.31640625f},
        {720, 1280, 0.5625f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        Screen::Override screen(c.width, c.height);
        EXPECT_EQ(AspectRatioUtility::ScreenWidth(), c.width);
        EXPECT_EQ(AspectRatioUtility::ScreenHeight(), c.height);
        EXPECT_FLOAT_EQ(AspectRatioUtility::AspectRatio(), c.aspect);
        EXPECT_NEAR(AspectRatioUtility::HeightIncreaseFactor(), c.factor, 1e-6f);
    }
}

TEST(SafeAreaUtilityTests, InsetsAreMeasuredFromEachScreenEdge) {
    // The insets are left, top, right and bottom. The safe rectangle counts y from the bottom
    // edge: it starts at (10, 60) and measures 1080 - 10 - 20 = 1050 by 2340 - 90 - 60 = 2190.
    Screen::Override screen(1080, 2340, {10, 90, 20, 60});
    EXPECT_EQ(SafeAreaUtility::ScreenRect(), (engine::ui::Rect{0, 0, 1080, 2340}));
    EXPECT_EQ(SafeAreaUtility::SafeArea(), (engine::ui::Rect{10, 60, 1050, 2190}));
    EXPECT_FLOAT_EQ(SafeAreaUtility::TopSafeAreaHeight(), 90);
    EXPECT_FLOAT_EQ(SafeAreaUtility::BottomSafeAreaHeight(), 60);
    EXPECT_FLOAT_EQ(SafeAreaUtility::LeftSafeAreaWidth(), 10);
    EXPECT_FLOAT_EQ(SafeAreaUtility::RightSafeAreaWidth(), 20);
    EXPECT_TRUE(SafeAreaUtility::VerticalSafeAreaIsPresent());
    Screen::Override sides(1080, 2340, {30, 0, 30, 0});
    EXPECT_FALSE(SafeAreaUtility::VerticalSafeAreaIsPresent());
}

class CanvasAdjusterTests : public UiSceneFixture {
  protected:
    // A canvas with a stretched content rectangle and an adjuster that insets it for the safe
    // area; active at once.
    CanvasAdjuster& MakeAdjusted(bool safeArea = true) {
        engine::scene::GameObject& canvas = MakeCanvas();
        content = &MakeRect("Content", canvas);
        // With anchors at opposite corners of the parent, the offsets are the insets themselves:
        // OffsetMin from the left and bottom, OffsetMax, as negative numbers, from the right and
        // top.
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({1, 1});
        content->SetSizeDelta({0, 0});
        // Garbage the first update must replace.
        content->SetOffsetMin({7, 7});
        content->SetOffsetMax({-7, -7});
        auto& adjuster = canvas.AddComponent<CanvasAdjuster>();
        adjuster.SetAdjustForSafeArea(safeArea);
        adjuster.SetContentLayoutRect(content);
        scaler = canvas.GetComponent<engine::ui::CanvasScaler>();
        // Activation comes last, so the first update already sees the content rectangle and the
        // safe area setting.
        canvas.SetActive(true);
        return adjuster;
    }

    engine::ui::RectTransform* content = nullptr;
    engine::ui::CanvasScaler* scaler = nullptr;
};

TEST_F(CanvasAdjusterTests, TallerScreensGetATallerReferenceResolution) {
    struct Case {
        int width;
        int height;
        glm::vec2 reference;
    };
    // The reference width stays at 1080 and the height is 1920 times the increase factor. For 1440
    // by 3200 the aspect is 0.45 and the factor 1.25, which gives 2400. The landscape screen has a
    // factor below 1 and keeps 1920.
    const Case cases[] = {
        {1080, 1920, {1080, 1920}},
        {1080, 2340, {1080, 2340}},
        {1920, 1080, {1080, 1920}},
        {1440, 3200, {1080, 2400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        Screen::Override size(c.width, c.height);
        MakeAdjusted(false);
        EXPECT_NEAR(scaler->ReferenceResolution().x, c.reference.x, 1e-2f);
        EXPECT_NEAR(scaler->ReferenceResolution().y, c.reference.y, 1e-2f);
        manager->DestroyImmediate(scaler->GetGameObject());
    }
}

TEST_F(CanvasAdjusterTests, AWorldSpaceCanvasGrowsItsOwnRectangle) {
    Screen::Override size(1080, 2340);
    engine::scene::GameObject& canvas = MakeCanvas();
    // In world space the growth goes into the rectangle, 1920 * 1.21875 = 2340, and the scaler
    // keeps its reference size.
    canvas.GetComponent<engine::ui::Canvas>()->SetRenderMode(engine::ui::RenderMode::WorldSpace);
    auto& rect = *canvas.GetComponent<engine::ui::RectTransform>();
    rect.SetSizeDelta({1080, 1920});
    canvas.AddComponent<CanvasAdjuster>();
    canvas.SetActive(true);
    EXPECT_NEAR(rect.SizeDelta().x, 1080, 1e-2f);
    EXPECT_NEAR(rect.SizeDelta().y, 2340, 1e-2f);
    EXPECT_EQ(canvas.GetComponent<engine::ui::CanvasScaler>()->ReferenceResolution(), glm::vec2(1080, 1920));
}

TEST_F(CanvasAdjusterTests, TheFirstUpdateLaysTheContentOutForTheSafeArea) {
    Screen::Override notched(1080, 2340, {0, 117, 0, 58.5f});
    MakeAdjusted();
    // Reference height 2340 on a 2340-pixel screen: one unit per pixel.
    EXPECT_EQ(content->OffsetMax(), glm::vec2(0, -117));
    EXPECT_EQ(content->OffsetMin(), glm::vec2(0, 58.5f));
}

TEST_F(CanvasAdjusterTests, ExtraPaddingAppliesAtOnce) {
    auto& adjuster = MakeAdjusted();
    EXPECT_EQ(content->OffsetMin(), glm::vec2(0, 0));
    // Extra padding runs left first and bottom last. It takes effect without waiting for a frame.
    adjuster.SetExtraPadding({0, 0, 0, 150});
    EXPECT_EQ(content->OffsetMin(), glm::vec2(0, 150));
    EXPECT_EQ(adjuster.ExtraPadding(), (RectOffset{0, 0, 0, 150}));
    // The banner's reserve stays on later frames.
    Frames(2);
    EXPECT_EQ(content->OffsetMin(), glm::vec2(0, 150));
}

TEST_F(CanvasAdjusterTests, WithAdjustBottomOffTheBottomIsThePaddingAlone) {
    Screen::Override notched(1080, 1920, {0, 0, 0, 80});
    auto& adjuster = MakeAdjusted();
    EXPECT_EQ(content->OffsetMin(), glm::vec2(0, 80));
    adjuster.SetAdjustBottomSafeArea(false);
    adjuster.SetExtraPadding({12, 0, 0, 30});
    EXPECT_EQ(content->OffsetMin(), glm::vec2(12, 30));
    // The bottom inset grows from 80 to 120, but with the bottom adjustment off only the padding
    // of 30 counts, even after a frame.
    Screen::Override moreNotch(1080, 1920, {0, 0, 0, 120});
    Frames(1);
    EXPECT_EQ(content->OffsetMin(), glm::vec2(12, 30));
}

TEST_F(CanvasAdjusterTests, OnlyChangesAboveTheEpsilonMoveTheContent) {
    Screen::Override notched(1080, 1920, {0, 100, 0, 0});
    MakeAdjusted();
    EXPECT_EQ(content->OffsetMax(), glm::vec2(0, -100));
    {
        // A change of 0.005 pixels is below the threshold and leaves the layout alone, while the
        // full pixel further down is applied.
        Screen::Override tiny(1080, 1920, {0, 100.005f, 0, 0});
        Frames(1);
        EXPECT_EQ(content->OffsetMax(), glm::vec2(0, -100));
    }
    Screen::Override pixel(1080, 1920, {0, 101, 0, 0});
    // The override alone moves nothing; the adjuster looks at the screen on the next frame.
    EXPECT_EQ(content->OffsetMax(), glm::vec2(0, -100));
    Frames(1);
    EXPECT_NEAR(content->OffsetMax().y, -101, 1e-3f);
}

TEST_F(CanvasAdjusterTests, AMinimisedWindowSkipsTheUpdate) {
    Screen::Override notched(1080, 2340, {0, 100, 0, 0});
    MakeAdjusted();
    const glm::vec2 reference = scaler->ReferenceResolution();
    const glm::vec2 offset = content->OffsetMax();
    {
        // A 0 by 0 screen has no aspect ratio, so the adjuster must keep the last good layout
        // instead of calculating from it.
        Screen::Override minimised(0, 0);
        Frames(3);
        EXPECT_EQ(scaler->ReferenceResolution(), reference);
        EXPECT_EQ(content->OffsetMax(), offset);
    }
    Frames(1);
    EXPECT_EQ(scaler->ReferenceResolution(), reference);
}

TEST_F(CanvasAdjusterTests, WithoutACanvasScalerCreationFailsNamingTheObject) {
    engine::device::ScopedConsoleCapture console;
    engine::scene::GameObject& object = Create("LonelyCanvas");
    object.AddComponent<engine::ui::RectTransform>();
    object.AddComponent<CanvasAdjuster>();
    Frames(1);
    // The failure does not reach the test as an exception. It is reported on the console, and the
    // message has to name both the object and the component it lacks.
    EXPECT_TRUE(console.Contains(engine::device::ConsoleKind::Error, {"LonelyCanvas", "CanvasScaler"}));
}

class CanvasCameraSetterTests : public UiSceneFixture {};

TEST_F(CanvasCameraSetterTests, GivesTheCanvasTheTaggedCameraAndFindsItAgainAfterItWentAway) {
    EXPECT_EQ(CanvasCameraSetter::Camera(), nullptr);

    engine::scene::GameObject& cameraObject = Create("UiCamera");
    cameraObject.SetTag("CameraUi");
    auto& camera = cameraObject.AddComponent<engine::render::Camera>();
    engine::scene::GameObject& canvas = MakeCanvas();
    canvas.AddComponent<CanvasCameraSetter>();
    canvas.SetActive(true);
    EXPECT_EQ(canvas.GetComponent<engine::ui::Canvas>()->WorldCamera(), &camera);
    EXPECT_EQ(CanvasCameraSetter::Camera(), &camera);

    manager->DestroyImmediate(cameraObject);
    // Once its object is destroyed the earlier camera must no longer be returned, and a new one
    // with the same tag is found in its place.
    EXPECT_EQ(CanvasCameraSetter::Camera(), nullptr);
    engine::scene::GameObject& next = Create("NextUiCamera");
    next.SetTag("CameraUi");
    auto& nextCamera = next.AddComponent<engine::render::Camera>();
    EXPECT_EQ(CanvasCameraSetter::Camera(), &nextCamera);
    manager->DestroyImmediate(next);
}

}  // namespace
}  // namespace qf
