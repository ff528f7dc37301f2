/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a
 * rectangle, and how it reads those values back after something else has moved it. A table drives
 * the placement cases through one parameterised test, and the fixture tests after it cover
 * offsets, a new screen size, moves, reparenting and sizing along an axis. Each test builds a
 * canvas and runs UpdateLayout before it makes child rectangles, because anchors are fractions of
 * the parent's size. Expected rectangles are in canvas units with y pointing up.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/scene/Transform.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// Compares with a tolerance, since the edges come out of float sums of fractions, sizes and
// offsets.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-3f);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-3f);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-3f);
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 anchoredPosition;
    glm::vec2 sizeDelta;
    Rect expected;  // on the 1080×1920 canvas, from its lower left
};

// With equal anchors the size delta is the size itself; with anchors apart it is added to the span
// between them. In "stretch along the top" the width is 1080 - 100 = 980 and the height 0 + 80.
// The pivot sits at x 540 and y 1920 - 10 = 1910, so the lower left corner is at 540 - 490 = 50
// and 1910 - 80 = 1830.
const LayoutCase kLayoutCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
    {"pivot top left at the centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {200, 100},
     {540, 860, 200, 100}},
    {"stretch all with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
    {"stretch along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 80}, {50, 1830, 980, 80}},
    {"stretch down the left", {0, 0}, {0, 1}, {0, 0.5f}, {30, 0}, {60, -100}, {30, 50, 60, 1820}},
    {"off-centre pivot moves with the size",
     {0.5f, 0},
     {0.5f, 0},
     {0.25f, 0},
     {0, 100},
     {400, 40},
     {440, 100, 400, 40}},
};

class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectangleFromAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    scene::GameObject& canvas = MakeCanvas();
    ui->UpdateLayout();
    // No layout pass follows the child's creation, so the rectangle read below has to follow from
    // the setters alone. MakeRect takes the pivot last, unlike the order of the table's fields.
    scene::GameObject& child =
        MakeRect("Child", canvas, c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot);
    const auto& rect = *child.GetComponent<RectTransform>();
    ExpectRect(rect.WorldRect(), c.expected);
    EXPECT_EQ(rect.AnchoredPosition(), c.anchoredPosition);
    // The local rectangle puts the pivot at the origin.
    const Rect local = rect.GetRect();
    EXPECT_NEAR(local.X, -c.pivot.x * c.expected.Width, 1e-3f);
    EXPECT_NEAR(local.Y, -c.pivot.y * c.expected.Height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest, ::testing::ValuesIn(kLayoutCases), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest wants test names made of letters, digits and underscores, so "off-centre" becomes
    // "off_centre". The cast is needed because isalnum is undefined for a negative char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, OffsetsAreTheCornersRelativeToTheirAnchors) {
    scene::GameObject& canvas = MakeCanvas();
    ui->UpdateLayout();
    auto& rect = *MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetComponent<RectTransform>();
    // The two offsets leave 1080 - 40 = 1040 by 1920 - 190 = 1730. The centre lands on (530,
    // 1015), which is (-10, 55) from the canvas centre.
    rect.SetOffsetMin({10, 150});
    rect.SetOffsetMax({-30, -40});
    ExpectRect(rect.WorldRect(), {10, 150, 1040, 1730});
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(10, 150));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(-30, -40));
    // The pivot stays in proportion, so the anchored position moves with the centre.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(-10, 55));
}

TEST_F(RectTransformTest, ATallerScreenKeepsEveryRectangleOnItsAnchors) {
    scene::GameObject& canvas = MakeCanvas();
    ui->UpdateLayout();
    auto& top =
        *MakeRect("Top", canvas, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1}).GetComponent<RectTransform>();
    auto& fill = *MakeRect("Fill", canvas, {0, 0}, {1, 1}, {0, 0}, {-20, -40}).GetComponent<RectTransform>();
    auto& inner = *MakeRect("Inner", fill.GetGameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 100}, {0.5f, 1})
                       .GetComponent<RectTransform>();

    // The width stays and the height grows by 420. Top hangs from the upper edge, at 2340 - 20 -
    // 50 = 2270. Inner hangs from the upper edge of Fill, at 20 + 2300 = 2320, so it starts at
    // 2220.
    device::Screen::Override taller(1080, 2340);
    ui->UpdateLayout();
    ExpectRect(top.WorldRect(), {970, 2270, 100, 50});
    ExpectRect(fill.WorldRect(), {10, 20, 1060, 2300});
    ExpectRect(inner.WorldRect(), {10, 2220, 1060, 100});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    scene::GameObject& canvas = MakeCanvas();
    ui->UpdateLayout();
    auto& rect = *MakeRect("Box", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {50, 50})
                      .GetComponent<RectTransform>();
    // The move bypasses SetAnchoredPosition, and the new value must be readable before the next
    // layout pass. That pass must then keep it: the centre is at (540 + 100, 960 + 30), so the
    // corner is at (615, 965).
    rect.GetTransform().Translate({0, 30, 0});
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(100, 30));
    ui->UpdateLayout();
    ExpectRect(rect.WorldRect(), {615, 965, 50, 50});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceAndReadsTheNewAnchors) {
    scene::GameObject& canvas = MakeCanvas();
    ui->UpdateLayout();
    scene::GameObject& panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {200, 200}, {400, 400}, {0, 0});
    auto& box = *MakeRect("Box", canvas, {0, 0}, {0, 0}, {300, 300}, {10, 10}).GetComponent<RectTransform>();
    // The box's centre stays at (300, 300) in the canvas, which is (100, 100) from the panel's
    // lower left corner at (200, 200).
    box.GetTransform().SetParent(&panel.GetTransform());
    ExpectRect(box.WorldRect(), {295, 295, 10, 10});
    EXPECT_EQ(box.AnchoredPosition(), glm::vec2(100, 100));

    // Parenting without keeping the world pose keeps the local pose instead.
    box.GetTransform().SetParent(&canvas.GetTransform(), false);
    EXPECT_EQ(box.AnchoredPosition(), glm::vec2(100, 100));
    ui->UpdateLayout();
    ExpectRect(box.WorldRect(), {95, 95, 10, 10});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsSubtractsTheParentsShare) {
    scene::GameObject& canvas = MakeCanvas();
    ui->UpdateLayout();
    auto& rect =
        *MakeRect("Bar", canvas, {0.25f, 0}, {0.75f, 0}, {0, 0}, {0, 10}).GetComponent<RectTransform>();
    // The anchors span half of 1080, which is 540, so a width of 700 needs a size delta of 160.
    // The height delta of 10 must not change.
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 700);
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(160, 10));
    EXPECT_NEAR(rect.Size().x, 700, 1e-3f);
}

}  // namespace
}  // namespace engine::ui
