/*
 * Exercises the layout, alpha, scrolling and tween helpers on live UI objects built by the shared
 * scene fixture. The preset tests start from odd anchor and pivot values, so an untouched property
 * can be told from one that was set. The tween tests cover the easing arithmetic and the tie
 * between a tween and the scope that ends it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../screen/UiSceneFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/foundation/extensions/LayoutRectExtensions.h"
#include "game/foundation/extensions/ScrollViewExtensions.h"
#include "game/foundation/extensions/SpriteAlphaExtensions.h"
#include "game/foundation/extensions/TweenUtilityExtensions.h"
#include "game/foundation/scopes/Disposer.h"

namespace qf {
namespace {

using engine::scene::GameObject;
using uitesting::UiSceneFixture;

class UiExtensionsTests : public UiSceneFixture {
  protected:
    // Builds a new canvas and rect per call, with anchors and pivot that match no preset in the
    // tables below, so each case starts from the same known state.
    engine::ui::RectTransform& Rect() {
        engine::scene::GameObject& canvas = MakeCanvas();
        canvas.SetActive(true);
        auto& rect = MakeRect("Rect", canvas);
        rect.SetAnchorMin({0.25f, 0.75f});
        rect.SetAnchorMax({0.3f, 0.8f});
        rect.SetPivot({0.1f, 0.2f});
        return rect;
    }
};

// Presets 0 to 8 are single points, row by row from the top left, with both anchors equal. Then 9
// to 11 stretch vertically, 12 to 14 horizontally, and 15 both ways. The pivot must stay as it was
// throughout.
TEST_F(UiExtensionsTests, AnchorPresetsSetBothAnchors) {
    struct Case {
        // Kept as an int so that values outside the enum's table can be cast and tried.
        int preset;
        glm::vec2 min;
        glm::vec2 max;
    };
    const Case cases[] = {
        {0, {0, 1}, {0, 1}},
        {1, {0.5f, 1}, {0.5f, 1}},
        {2, {1, 1}, {1, 1}},
        {3, {0, 0.5f}, {0, 0.5f}},
        {4, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {5, {1, 0.5f}, {1, 0.5f}},
        {6, {0, 0}, {0, 0}},
        {7, {0.5f, 0}, {0.5f, 0}},
        {8, {1, 0}, {1, 0}},
        {9, {0, 0}, {0, 1}},
        {10, {1, 0}, {1, 1}},
        {11, {0.5f, 0}, {0.5f, 1}},
        {12, {0, 1}, {1, 1}},
        {13, {0, 0.5f}, {1, 0.5f}},
        {14, {0, 0}, {1, 0}},
        {15, {0, 0}, {1, 1}},
        // Outside the table: left as it was.
        {16, {0.25f, 0.75f}, {0.3f, 0.8f}},
        {-1, {0.25f, 0.75f}, {0.3f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        auto& rect = Rect();
        LayoutRectExtensions::SetAnchor(rect, static_cast<AnchorPresets>(c.preset));
        EXPECT_EQ(rect.AnchorMin(), c.min);
        EXPECT_EQ(rect.AnchorMax(), c.max);
        EXPECT_EQ(rect.Pivot(), glm::vec2(0.1f, 0.2f));
    }
}

// The nine presets use the same points in the same order as anchors 0 to 8. Values outside them, 9
// and -3, leave the pivot alone, and the lower anchor is not moved in any case.
TEST_F(UiExtensionsTests, PivotPresetsSetThePivot) {
    struct Case {
        int preset;
        glm::vec2 pivot;
    };
    const Case cases[] = {
        {0, {0, 1}}, {1, {0.5f, 1}}, {2, {1, 1}}, {3, {0, 0.5f}},    {4, {0.5f, 0.5f}},  {5, {1, 0.5f}},
        {6, {0, 0}}, {7, {0.5f, 0}}, {8, {1, 0}}, {9, {0.1f, 0.2f}}, {-3, {0.1f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        auto& rect = Rect();
        LayoutRectExtensions::SetPivot(rect, static_cast<PivotPresets>(c.preset));
        EXPECT_EQ(rect.Pivot(), c.pivot);
        EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.25f, 0.75f));
    }
}

TEST_F(UiExtensionsTests, SetAlphaKeepsTheColour) {
    engine::scene::GameObject& canvas = MakeCanvas();
    canvas.SetActive(true);
    auto& image = Create("Glow", &canvas).AddComponent<engine::ui::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1});
    SpriteAlphaExtensions::SetAlpha(image, 0.25f);
    EXPECT_EQ(image.GetColor(), glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    auto& sprite = Create("Stick").AddComponent<engine::ui::SpriteRenderer>();
    sprite.SetColor({1, 0, 0.5f, 0.5f});
    SpriteAlphaExtensions::SetAlpha(sprite, 0);
    EXPECT_EQ(sprite.GetColor(), glm::vec4(1, 0, 0.5f, 0));
}

// The content is moved by the opposite of the child's position: a child at (250, 300) needs
// content at (-250, -300). An axis that does not scroll keeps its 0.
TEST_F(UiExtensionsTests, SnapToBringsTheChildToTheViewsOriginOnScrollingAxes) {
    struct Case {
        bool horizontal;
        bool vertical;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {true, true, {-250, -300}},
        {false, true, {0, -300}},
        {true, false, {-250, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.horizontal << c.vertical);
        engine::scene::GameObject& canvas = MakeCanvas();
        canvas.SetActive(true);
        auto& view = MakeRect("View", canvas);
        view.SetSizeDelta({400, 400});
        auto& scroll = view.GetGameObject().AddComponent<engine::ui::ScrollRect>();
        auto& content = MakeRect("Content", view.GetGameObject());
        content.SetSizeDelta({2000, 2000});
        auto& child = MakeRect("Child", content.GetGameObject());
        child.SetSizeDelta({50, 50});
        child.SetAnchoredPosition({250, 300});
        scroll.SetContent(&content);
        scroll.SetHorizontal(c.horizontal);
        scroll.SetVertical(c.vertical);

        ScrollViewExtensions::SnapTo(scroll, child);
        EXPECT_EQ(glm::vec2(content.GetTransform().LocalPosition()), c.expected);
        EXPECT_EQ(content.AnchoredPosition(), c.expected);
        // Only with both axes scrolling does the child land on the view's origin; otherwise one
        // offset remains.
        if (c.horizontal && c.vertical) {
            const glm::vec3 childInView =
                view.GetTransform().InverseTransformPoint(child.GetTransform().Position());
            // The position goes to world space and back, so a small rounding error is allowed.
            EXPECT_NEAR(childInView.x, 0, 1e-3f);
            EXPECT_NEAR(childInView.y, 0, 1e-3f);
        }
        // Removes the whole tree at once, so the next case does not share the scene with this one.
        manager->DestroyImmediate(canvas);
    }
}

TEST(TweenUtilityExtensionsTests, EasesEachComponentOnItsOwn) {
    using engine::tween::Ease;
    // The components rise, stay still and cross zero, so each one shows a different result for the
    // same progress.
    const glm::vec3 from{0, 10, -4};
    const glm::vec3 to{10, 10, 4};
    EXPECT_EQ(TweenUtilityExtensions::EasedValue(from, to, 0, Ease::OutQuad), from);
    EXPECT_EQ(TweenUtilityExtensions::EasedValue(from, to, 1, Ease::OutQuad), to);
    EXPECT_EQ(TweenUtilityExtensions::EasedValue(from, to, 0.5f, Ease::Linear), glm::vec3(5, 10, 0));
    // Out-quad at one half is three quarters of the way.
    EXPECT_EQ(TweenUtilityExtensions::EasedValue(from, to, 0.5f, Ease::OutQuad), glm::vec3(7.5f, 10, 2));
}

TEST_F(UiExtensionsTests, AddToKillsTheTweenWhenTheScopeEndsIfItStillRuns) {
    float value = 0;
    auto scope = std::make_shared<Disposer>();
    // Runs from 0 towards 1 over 10 s, long enough to be still active after a few frames.
    auto tween =
        engine::tween::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 10.0f);
    // The same tween is returned, so the call can be chained.
    EXPECT_EQ(TweenUtilityExtensions::AddTo(tween, *scope), tween);
    Frames(3);
    ASSERT_TRUE(tween->IsActive());
    scope->Dispose();
    EXPECT_FALSE(tween->IsActive());
    // Still below the target, so the tween was cut short rather than completed.
    EXPECT_LT(value, 1);

    // A tween that already ended is left alone.
    auto done =
        engine::tween::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 2.0f, 0.01f);
    bool killed = false;
    // Fires when the short tween ends by itself during the frames below. The flag is then reset,
    // so a second kill from the scope would show.
    done->OnKill([&] { killed = true; });
    auto other = std::make_shared<Disposer>();
    TweenUtilityExtensions::AddTo(done, *other);
    Frames(3);
    ASSERT_TRUE(killed);
    killed = false;
    other->Dispose();
    EXPECT_FALSE(killed);
}

}  // namespace
}  // namespace qf
