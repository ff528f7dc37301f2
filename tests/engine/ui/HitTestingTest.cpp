/*
 * Checks which widget a touch lands on when several overlap, and which settings let it pass
 * through. Hits are searched from the front of the draw order to the back: higher sorting orders
 * first, then children before parents and later siblings before earlier ones. Groups, masks,
 * rotation and scale then narrow what can be hit. Probe points are in screen pixels, measured from
 * the bottom left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {
namespace {

using testing::ClickCounter;
using testing::UiFixture;

class HitTestingTest : public UiFixture {};

TEST_F(HitTestingTest, TheLastDrawnTargetIsHitFirst) {
    scene::GameObject& back = MakeCanvas("Back", 0);
    scene::GameObject& front = MakeCanvas("Front", 5);
    scene::GameObject& early = MakeImage("Early", back, {540, 960}, {400, 400});
    scene::GameObject& late = MakeImage("Late", back, {540, 960}, {200, 200});
    // The centre lies at 540 + 150 = 690, so the child spans x 665 to 715. That is inside Early
    // (340 to 740) but clear of Late (440 to 640).
    scene::GameObject& child = MakeRect("Child", early, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {50, 50});
    child.AddComponent<Image>();
    scene::GameObject& top = MakeImage("Top", front, {100, 100}, {100, 100});

    struct Probe {
        glm::vec2 point;
        scene::GameObject* expected;
    };
    const Probe probes[] = {
        {{540, 960}, &late},   // later sibling over earlier
        {{690, 960}, &child},  // child over its parent
        {{380, 960}, &early}, {{100, 100}, &top}, {{1000, 1800}, nullptr},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(::testing::Message() << probe.point.x << "," << probe.point.y);
        EXPECT_EQ(ui->Raycast(probe.point), probe.expected);
    }

    // Sorting order beats the order the canvases were made in.
    scene::GameObject& frontCover = MakeImage("Cover", front, {540, 960}, {100, 100});
    EXPECT_EQ(ui->Raycast({540, 960}), &frontCover);
    // Drops the front canvas below the back one, whose order is 0, without touching the hierarchy.
    front.GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(ui->Raycast({540, 960}), &late);

    std::vector<RaycastResult> all;
    ui->RaycastAll({540, 960}, all);
    // The list runs from front to back. Child is missing because x = 540 is outside its 665 to
    // 715.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].GameObject, &late);
    EXPECT_EQ(all[1].GameObject, &early);
    EXPECT_EQ(all[2].GameObject, &frontCover);
}

// Both images cover the same area, so the answer shows whether the upper one caught the touch.
// Each setting is put back before the next is tried.
TEST_F(HitTestingTest, TouchesPassWhatDoesNotCatchThem) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& below = MakeImage("Below", canvas, {540, 960}, {400, 400});
    scene::GameObject& above = MakeImage("Above", canvas, {540, 960}, {400, 400});
    auto& aboveImage = *above.GetComponent<Image>();

    EXPECT_EQ(ui->Raycast({540, 960}), &above);
    aboveImage.SetRaycastTarget(false);
    EXPECT_EQ(ui->Raycast({540, 960}), &below);
    aboveImage.SetRaycastTarget(true);
    aboveImage.SetEnabled(false);
    EXPECT_EQ(ui->Raycast({540, 960}), &below);
    aboveImage.SetEnabled(true);
    above.SetActive(false);
    EXPECT_EQ(ui->Raycast({540, 960}), &below);
    above.SetActive(true);

    auto& group = above.AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(ui->Raycast({540, 960}), &below);
    // A transparent group still catches touches while it blocks.
    group.SetBlocksRaycasts(true);
    group.SetAlpha(0);
    EXPECT_EQ(ui->Raycast({540, 960}), &above);
}

// The overlay sorts at 100, above the button's canvas.
TEST_F(HitTestingTest, AFullScreenBlockerSwallowsEveryTouch) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& overlay = MakeCanvas("Overlay", 100);
    auto& play = *MakeButton("Play", canvas, {540, 960}).GetComponent<Button>();
    ClickCounter clicks(play);
    scene::GameObject& blocker = MakeBlocker(overlay);

    ui->Tap({540, 960});
    EXPECT_EQ(clicks.Count(), 0);
    // A blocked tap is not handed on to what lies beneath, so no object is recorded as clicked.
    EXPECT_EQ(ui->LastClicked(), nullptr);
    EXPECT_EQ(play.CurrentSelectionState(), SelectionState::Normal);

    blocker.SetActive(false);
    ui->Tap({540, 960});
    EXPECT_EQ(clicks.Count(), 1);
    EXPECT_EQ(ui->LastClicked(), &play.GetGameObject());
}

TEST_F(HitTestingTest, AMaskClipsHitsAndCullsWhatLeavesIt) {
    scene::GameObject& canvas = MakeCanvas();
    // The viewport spans x 340 to 740 and has a mask but no graphic, so it cannot catch touches
    // itself.
    scene::GameObject& viewport = MakeRect("Viewport", canvas, {0, 0}, {0, 0}, {540, 960}, {400, 400});
    viewport.AddComponent<RectMask2D>();
    // The item spans x 590 to 790, so its last 50 pixels stick out of the mask. The probe at 700
    // is inside both, the one at 780 only inside the item.
    scene::GameObject& item = MakeRect("Item", viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {200, 100});
    auto& image = item.AddComponent<Image>();
    std::vector<bool> cullChanges;
    auto subscription =
        image.OnCullStateChanged()->Subscribe([&](const bool& culled) { cullChanges.push_back(culled); });

    // Half inside: the part outside the mask does not catch touches.
    EXPECT_EQ(ui->Raycast({700, 960}), &item);
    EXPECT_EQ(ui->Raycast({780, 960}), nullptr);
    EXPECT_FALSE(image.IsCulled());

    // The item now spans x 940 to 1140, wholly outside the mask, and is culled rather than
    // clipped.
    item.GetComponent<RectTransform>()->SetAnchoredPosition({500, 0});
    ui->UpdateLayout();
    EXPECT_TRUE(image.IsCulled());
    EXPECT_EQ(ui->Stats().Culled, 1);
    item.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    ui->UpdateLayout();
    // The second pass changes nothing and must not report the same state again.
    ui->UpdateLayout();
    EXPECT_FALSE(image.IsCulled());
    EXPECT_EQ(cullChanges, (std::vector<bool>{true, false}));
    // The handler writes to a local vector, so it must not outlive this test.
    subscription->Dispose();
}

TEST_F(HitTestingTest, RotatedAndScaledWidgetsAreHitInTheirOwnSpace) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& bar = MakeImage("Bar", canvas, {540, 960}, {400, 40});
    // The bar now stands upright, covering x 520 to 560 and y 760 to 1160. The point at x = 730
    // would have hit it lying flat.
    bar.GetTransform().SetLocalRotation(scene::EulerDegrees({0, 0, 90}));
    EXPECT_EQ(ui->Raycast({540, 1150}), &bar);
    EXPECT_EQ(ui->Raycast({730, 960}), nullptr);
    // The scale acts on the bar's own axes before the turn, so its thickness drops from 40 to 10
    // and its length stays. It covers x 535 to 545, which leaves out 550.
    bar.GetTransform().SetLocalScale({1, 0.25f, 1});
    EXPECT_EQ(ui->Raycast({540, 1150}), &bar);
    EXPECT_EQ(ui->Raycast({550, 960}), nullptr);
}

}  // namespace
}  // namespace engine::ui
