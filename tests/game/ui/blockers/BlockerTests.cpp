/*
 * Checks two ways of blocking input on a headless screen: one that counts the ids it has handed
 * out, and one that leaves a hole over a single touchable target. The counted blocker is driven by
 * tables of steps, and after each step the service and its overlay must agree on whether input is
 * blocked. The mask blocker places its hole over a number of frames, so its tests run the frame
 * loop between a request and the look at its result. Touchability is then judged by pressing real
 * buttons by their path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UiTesting.h"
#include "game/ui/blockers/RaycastBlockerInstaller.h"
#include "game/ui/blockers/RaycastMaskBlockerService.h"
#include "tests/game/ui/UiFrameworkWorld.h"

namespace qf::uiframeworktesting {
namespace {

// --- the counted blocker ---

struct BlockerStep {
    // ClearAll takes no id; its rows carry a 0 that the test does not read.
    enum Kind { Block, Remove, ClearAll } kind;
    // Block: the id it must hand out; Remove: the id given back.
    int id;
    // Compared with both the service's answer and the overlay's visibility.
    bool blockedAfter;
};

struct BlockerCase {
    const char* name;
    // The steps run in order against one service, so an expectation depends on the steps before
    // it.
    std::vector<BlockerStep> steps;
};

class CountedBlockerTest : public UiFrameworkWorld, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(CountedBlockerTest, TheOverlayShowsExactlyWhileAnIdIsHeld) {
    BindRootServices();
    auto* overlay = manager->FindObjectOfType<RaycastBlockerView>(true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->Visible()) << "hidden from the start";

    // In TwoHoldersReleasedInOrder the ids 0 and 1 are held; removing 0 leaves 1, so input stays
    // blocked, and removing 1 unblocks it.
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const BlockerStep& step = GetParam().steps[i];
        switch (step.kind) {
            case BlockerStep::Block:
                EXPECT_EQ(blocker->Block(), step.id) << "step " << i;
                break;
            case BlockerStep::Remove:
                blocker->Remove(step.id);
                break;
            case BlockerStep::ClearAll:
                blocker->ClearAll();
                break;
        }
        EXPECT_EQ(blocker->IsBlocked(), step.blockedAfter) << "step " << i;
        EXPECT_EQ(overlay->Visible(), step.blockedAfter) << "step " << i;
    }
}

using S = BlockerStep;
// The ids start at 0 and are not reused after ClearAll: in IdsKeepCountingAcrossClearAll the third
// Block gives 2, so the late Remove of 1 cannot release the new holder.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CountedBlockerTest,
    ::testing::Values(
        BlockerCase{"TwoHoldersReleasedInOrder",
                    {{S::Block, 0, true}, {S::Block, 1, true}, {S::Remove, 0, true}, {S::Remove, 1, false}}},
        BlockerCase{"TwoHoldersReleasedInReverse",
                    {{S::Block, 0, true}, {S::Block, 1, true}, {S::Remove, 1, true}, {S::Remove, 0, false}}},
        BlockerCase{"ClearAllMakesLateRemovesHarmless",
                    {{S::Block, 0, true},
                     {S::Block, 1, true},
                     {S::ClearAll, 0, false},
                     {S::Remove, 0, false},
                     {S::Remove, 1, false}}},
        BlockerCase{"IdsKeepCountingAcrossClearAll",
                    {{S::Block, 0, true},
                     {S::Block, 1, true},
                     {S::ClearAll, 0, false},
                     {S::Block, 2, true},
                     {S::Remove, 1, true},
                     {S::Remove, 2, false}}},
        BlockerCase{"UnknownAndRepeatedIdsAreIgnored",
                    {{S::Block, 0, true},
                     {S::Remove, 7, true},
                     {S::Remove, 0, false},
                     {S::Remove, 0, false},
                     {S::Block, 1, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the mask blocker ---

class MaskBlockerTest : public UiFrameworkWorld {
  protected:
    void SetUp() override {
        BindRootServices();
        BindTemplate<RaycastMaskBlockerView>(*container, TemplateComponent<RaycastMaskBlockerView>(
                                                             "templates/blockers/RaycastMaskBlocker.json"));
        // The installer's own bindings, below the root ones the fixture made.
        auto child = container->CreateSubContainer();
        // The bindings go into the child container, so the service has to be resolved from the
        // child as well.
        RaycastBlockerInstaller().InstallBindings(*child);
        mask = child->Resolve<IRaycastMaskBlockerService>();
        view = manager->FindObjectOfType<RaycastMaskBlockerView>(true);

        engine::scene::GameObject& canvas = MakeCanvas("Game");
        // The two buttons are 500 apart across and 1000 apart in height, more than their 200 by
        // 100 size, so a hole fitted to one does not uncover the other.
        engine::scene::GameObject& targetObject = MakeImage("Target", canvas, {300, 500}, {200, 100});
        targetObject.AddComponent<engine::ui::Button>();
        target = targetObject.GetComponent<engine::ui::RectTransform>();
        // A corner pivot, which the hole has to take over along with position and size.
        target->SetPivot({0, 1});
        MakeImage("Other", canvas, {800, 1500}, {200, 100}).AddComponent<engine::ui::Button>();
    }

    std::shared_ptr<IRaycastMaskBlockerService> mask;
    RaycastMaskBlockerView* view = nullptr;
    engine::ui::RectTransform* target = nullptr;
};

// Counted from Block, the pivot changes on frame 5, the position on frame 7 and the size on frame
// 9; the checks on frames 4, 6 and 8 pin down that no step comes early.
TEST_F(MaskBlockerTest, TheHoleReachesItsTargetInThreeSteps) {
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(mask->IsBlocked());
    engine::ui::RectTransform& hole = *view->MaskRect();
    // Copies, because the hole itself is about to change.
    const glm::vec2 pivot = hole.Pivot();
    const glm::vec3 position = hole.GetTransform().Position();

    mask->Block(*target);
    EXPECT_TRUE(mask->IsBlocked()) << "shown at once, the hole where it was";
    Frames(4);
    EXPECT_EQ(hole.Pivot(), pivot);
    Frames(1);
    EXPECT_EQ(hole.Pivot(), target->Pivot());
    Frames(1);
    EXPECT_EQ(hole.GetTransform().Position(), position);
    Frames(1);
    EXPECT_EQ(hole.GetTransform().Position(), target->GetTransform().Position());
    Frames(1);
    EXPECT_NE(hole.Size(), target->Size());
    Frames(1);
    EXPECT_EQ(hole.Size(), target->Size());
    EXPECT_EQ(view->BackgroundRect()->Size(), view->ReferenceRect()->Size());
    EXPECT_EQ(view->BackgroundRect()->GetTransform().Position(),
              view->ReferenceRect()->GetTransform().Position());
}

// Ten frames are one more than the nine a placement takes.
TEST_F(MaskBlockerTest, OnlyTheTargetStaysTouchable) {
    mask->Block(*target);
    Frames(10);
    EXPECT_TRUE(engine::ui::PressByPath("Game/Target", *ui, *manager).Reached);
    EXPECT_FALSE(engine::ui::PressByPath("Game/Other", *ui, *manager).Reached);

    mask->Remove();
    EXPECT_FALSE(mask->IsBlocked());
    EXPECT_TRUE(engine::ui::PressByPath("Game/Other", *ui, *manager).Reached);
}

// Three frames in, not even the pivot has been copied; the ten after Remove would be enough for
// the rest of the placement if it were still running.
TEST_F(MaskBlockerTest, RemoveDuringThePlacementStopsIt) {
    mask->Block(*target);
    Frames(3);
    mask->Remove();
    Frames(10);
    EXPECT_FALSE(mask->IsBlocked()) << "the placement's last step does not show it again";
    EXPECT_NE(view->MaskRect()->Size(), target->Size());
}

TEST_F(MaskBlockerTest, ANewTargetTakesOverAPlacementUnderWay) {
    engine::ui::RectTransform& other =
        *manager->Find("Game/Other")->GetComponent<engine::ui::RectTransform>();
    mask->Block(*target);
    Frames(3);
    // No Remove comes between the two requests; the ten frames that follow give the second
    // placement its full nine.
    mask->Block(other);
    Frames(10);
    EXPECT_EQ(view->MaskRect()->GetTransform().Position(), other.GetTransform().Position());
    EXPECT_TRUE(engine::ui::PressByPath("Game/Other", *ui, *manager).Reached);
    EXPECT_FALSE(engine::ui::PressByPath("Game/Target", *ui, *manager).Reached);
}

}  // namespace
}  // namespace qf::uiframeworktesting
