/*
 * Checks dragging, clamping, springing back, flinging and normalised positions of a ScrollRect by
 * sending pointer events to the UI system and running frames. The fixture builds the list in its
 * constructor, and the tests then read the content's anchored position, which is 0 at the top and
 * grows as the content moves up. The content is 1200 high in a 400 high viewport, so 800 is the
 * far end. Effects that take time, such as the spring and the fling, advance only when a test runs
 * frames.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {
namespace {

using testing::ClickCounter;
using testing::UiFixture;

// A 400×400 viewport at the middle of the screen over a 400×1200 vertical list whose top
// starts at the viewport's top, with a button in the first row.
class ScrollRectTest : public UiFixture {
  protected:
    ScrollRectTest() {
        scene::GameObject& canvas = MakeCanvas();
        scene::GameObject& view = MakeRect("Scroll", canvas, {0, 0}, {0, 0}, {540, 960}, {400, 400});
        view.AddComponent<RectMask2D>();
        view.AddComponent<Image>().SetColor({0, 0, 0, 0.2f});
        scroll = &view.AddComponent<ScrollRect>();
        content = MakeRect("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 1200}, {0.5f, 1})
                      .GetComponent<RectTransform>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // The button is first placed from the lower left corner and then moved to anchors at the
        // content's top centre. The position is set last, so -50 counts from those anchors: the
        // row is 100 high, covers y 1060 to 1160 and has its centre at 1110, where the click tests
        // press.
        row = &MakeButton("Row0", content->GetGameObject(), {0, 0}, {400, 100});
        auto* rowRect = row->GetComponent<RectTransform>();
        rowRect->SetAnchorMin({0.5f, 1});
        rowRect->SetAnchorMax({0.5f, 1});
        rowRect->SetAnchoredPosition({0, -50});
        // Lets the loop update the new tree once before a test sends pointer events.
        loop.RunFrame();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    scene::GameObject* row = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndCancelsTheClick) {
    ClickCounter clicks(*row->GetComponent<Button>());
    ui->PointerDown({540, 1110});
    // The drag starts once the finger has moved 10 pixels, and counts from there.
    ui->PointerMove({540, 1140});
    // The drag began at 1140, so the content has moved 1210 - 1140 = 70 and not the full 100 since
    // the press.
    ui->PointerMove({540, 1210});
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_EQ(content->AnchoredPosition(), glm::vec2(0, 70));
    EXPECT_EQ(row->GetComponent<Button>()->CurrentSelectionState(), SelectionState::Normal);
    ui->PointerUp({540, 1210});
    EXPECT_EQ(clicks.Count(), 0);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, ASmallWobbleStillClicks) {
    ClickCounter clicks(*row->GetComponent<Button>());
    ui->PointerDown({540, 1110});
    // The finger moves 3 and 4 pixels, a distance of 5, which is below the 10 that start a drag.
    ui->PointerMove({543, 1114});
    ui->PointerUp({543, 1114});
    EXPECT_EQ(clicks.Count(), 1);
    EXPECT_EQ(content->AnchoredPosition(), glm::vec2(0, 0));
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds) {
    scroll->SetMovementType(MovementType::Clamped);
    ui->PointerDown({540, 900});
    // Starts the drag at 920, so the next move asks for -120 and is held at 0. The move to 2000
    // asks for 1080 and is held at 1200 - 400 = 800.
    ui->PointerMove({540, 920});
    ui->PointerMove({540, 800});
    EXPECT_EQ(content->AnchoredPosition(), glm::vec2(0, 0));
    ui->PointerMove({540, 2000});
    EXPECT_EQ(content->AnchoredPosition(), glm::vec2(0, 800));
    ui->PointerUp({540, 2000});
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndReportsItsPosition) {
    std::vector<float> positions;
    auto subscription = scroll->OnValueChanged()->Subscribe(
        [&](const glm::vec2& position) { positions.push_back(position.y); });
    ui->PointerDown({540, 900});
    ui->PointerMove({540, 880});
    ui->PointerMove({540, 700});
    const float pulled = content->AnchoredPosition().y;
    // Pulled past the top: it follows the finger less than one to one.
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    ui->PointerUp({540, 700});
    // At 60 frames a second this gives the spring two seconds to settle.
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 1, 1e-3f);
    // Ends the callback, which holds `positions` by reference, while the vector is still alive.
    subscription->Dispose();
}

TEST_F(ScrollRectTest, NormalizedPositionMapsToTheHiddenLength) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    // The scale runs from 1 at the top to 0 at the bottom, so the content's position is (1 -
    // value) * 800.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 800, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, FlungContentKeepsMovingAndSlowsDown) {
    // Without limits neither end can stop or pull back the content, so the change in speed comes
    // from the slowing alone.
    scroll->SetMovementType(MovementType::Unrestricted);
    ui->PointerDown({540, 900});
    for (int i = 1; i <= 10; ++i) {
        ui->PointerMove({540, 900 + 20.0f * static_cast<float>(i)});
        // A frame has to pass between moves for them to amount to a speed: 20 pixels in 1/60
        // second is 1200 a second.
        loop.RunFrame();
    }
    ui->PointerUp({540, 1100});
    const float released = content->AnchoredPosition().y;
    Frames(5);
    const float later = content->AnchoredPosition().y;
    EXPECT_GT(later, released);
    const glm::vec2 velocity = scroll->Velocity();
    Frames(30);
    EXPECT_LT(scroll->Velocity().y, velocity.y);
}

}  // namespace
}  // namespace engine::ui
