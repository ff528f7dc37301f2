/*
 * Builds a scrolling list in a small authored scene and checks which rows it shows, where it puts
 * them and when it gives them back. The content's position goes to the view, which turns it into a
 * window of row indexes; the controller then takes a pooled row for an index that enters and parks
 * the one that leaves. The fixture records the reported windows, so the view can be checked apart
 * from the rows placed. Setup comes before scrolling, and a scroll takes effect in the next frame.
 * The last tests check the integer array comparer by itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/rx/Disposable.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/container/ViewPool.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/scrolllist/IntArrayComparer.h"
#include "game/ui/scrolllist/ScrollContentController.h"
#include "game/ui/scrolllist/ScrollContentView.h"
#include "tests/game/ui/WidgetTestWorld.h"

namespace qf::widgettesting {
namespace {

using engine::scene::Handle;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The rectangle is looked up on the same object, so a template with this component needs a
// RectTransform beside it.
class RowView : public engine::scene::Component, public IViewItem {
  public:
    engine::ui::RectTransform* LayoutRect() const override {
        return GetComponent<engine::ui::RectTransform>();
    }
};

using Controller = ScrollContentController<RowView>;

// A 600×350 viewport whose content hangs from its top edge, and a row template 100 high.
class ScrollListTest : public WidgetWorld {
  protected:
    ScrollListTest() : WidgetWorld(MakeFolder()) {
        registry.Register<RowView>("RowView");
        // Anchors and pivot on the top edge make a row stretch to the content's width and let a
        // negative y count downwards from the top, which is why row 6 is expected at -660.
        Write("templates/Row.json", R"({"objects": [{"name": "Row", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                 "sizeDelta": [0, 100]}},
            {"type": "RowView"}]}]})");
        // The viewport's anchors span the list, so it takes the list's height of 350. The content
        // starts with no height and gets one from Setup.
        Write("scenes/List.json", R"({"objects": [{"name": "Canvas",
          "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
          "children": [{"name": "List",
            "components": [
              {"type": "RectTransform", "fields": {"sizeDelta": [600, 350]}},
              {"type": "ScrollRect", "id": "scroll", "fields": {"content": {"ref": "content"},
                "viewport": {"ref": "viewport"}, "horizontal": false, "movementType": 0, "inertia": false}},
              {"type": "ScrollContentView", "id": "view", "fields": {"_content": {"ref": "content"},
                "_viewport": {"ref": "viewport"}, "_scrollRect": {"ref": "scroll"}}}],
            "children": [{"id": "viewport", "name": "Viewport",
              "components": [{"type": "RectTransform",
                              "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
              "children": [{"id": "content", "name": "Content",
                "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                                    "pivot": [0.5, 1], "sizeDelta": [0, 0]}}]}]}]}]}]})");
        manager->RegisterScene(1, "scenes/List.json");
        manager->LoadSceneNow(1);
        // The scroll view notices movements from its first frame on.
        Frames(1);
        view = manager->FindObjectOfType<ScrollContentView>();
        pool = std::make_shared<ViewPool<RowView>>(
            container, Handle<RowView>(manager->LoadTemplate("templates/Row.json").GetComponent<RowView>()),
            logger, 0);
        windows =
            view->VisibleIndexes()->Subscribe([this](const std::vector<int>& w) { reported.push_back(w); });
    }
    // The callback writes to this fixture, so the subscription has to end before the fixture's
    // members do.
    ~ScrollListTest() override { windows->Dispose(); }

    // Moves the content and runs the one frame in which the scroll view notices it. Without that
    // frame no new window would be reported.
    void ScrollContentTo(float y) {
        view->Content()->SetAnchoredPosition({0, y});
        Frames(1);
    }

    std::shared_ptr<Controller> MakeController() {
        return std::make_shared<Controller>(Handle<ScrollContentView>(view), scope, pool);
    }

    // Lists the row indexes in the dictionary's own order, which is by key: after scrolling back
    // to the top, rows 0 and 1 join last and still come first.
    static std::vector<int> Keys(const Controller& controller) {
        std::vector<int> keys;
        for (const auto& [index, row] : controller.ActiveViews()->Items()) keys.push_back(index);
        return keys;
    }

    ScrollContentView* view = nullptr;
    std::shared_ptr<ViewPool<RowView>> pool;
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
    std::vector<std::vector<int>> reported;
    engine::rx::DisposablePtr windows;
};

struct WindowCase {
    const char* name;
    int rows;
    float contentY;
    std::vector<int> window;
    float contentYAfter;
};

// Rows 100 high with 10 between them: ceil(350 / 100) + 1 = 5 rows at most.
const WindowCase kWindows[] = {
    {"Top", 20, 0, {0, 1, 2, 3, 4}, 0},
    {"ScrolledIntoTheList", 20, 230, {2, 3, 4, 5, 6}, 230},
    {"PositionIsTruncated", 20, 219.9f, {1, 2, 3, 4, 5}, 219.9f},
    {"NearTheEnd", 20, 1980, {18, 19}, 1980},
    {"ShortList", 3, 0, {0, 1, 2}, 0},
    {"PulledDownPastTheTop", 20, -300, {0, 1, 2, 3, 4}, -300},
    {"ExactlyAtTheEndShowsNothing", 5, 550, {}, 550},
    {"PastTheEndSnapsBackToTheTop", 20, 5000, {0, 1, 2, 3, 4}, 0},
    {"NoRowsIsTheEmptyWindow", 0, 230, {}, 230},
};

class ScrollWindowTest : public ScrollListTest, public ::testing::WithParamInterface<WindowCase> {};

// The first index is the position divided by the pitch of 110, cut to a whole number: 230 gives 2
// and 219.9 gives 1. A negative result starts at row 0, and the row count cuts the end, so 1980
// leaves rows 18 and 19. When the first index equals the count, as with 550 and 5 rows, the window
// is empty and the content stays. 5000 gives 45, beyond 20 rows, so the content returns to the
// top.
TEST_P(ScrollWindowTest, ComputesTheWindowFromTheContentPosition) {
    const WindowCase& c = GetParam();
    // Placed before Setup with no frame in between, so the single report below comes from Setup
    // itself.
    view->Content()->SetAnchoredPosition({0, c.contentY});
    view->Setup({100, 10, c.rows});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.back(), c.window);
    EXPECT_EQ(view->CurrentWindow(), c.window);
    EXPECT_FLOAT_EQ(view->Content()->AnchoredPosition().y, c.contentYAfter);
    // The height counts a gap after the last row too: 20 rows make 2200, not 2190.
    EXPECT_FLOAT_EQ(view->Content()->SizeDelta().y, static_cast<float>(c.rows * 110));
}

INSTANTIATE_TEST_SUITE_P(ScrollList, ScrollWindowTest, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// Two set-ups in a row: if the first one's subscription lived on, the single scroll would be
// reported twice.
TEST_F(ScrollListTest, ScrollingReportsEveryNewPositionAndAFreshSetupReplacesTheOldSubscription) {
    view->Setup({100, 10, 20});
    view->Setup({100, 10, 20});
    reported.clear();
    ScrollContentTo(230);
    EXPECT_THAT(reported, ElementsAre(ElementsAre(2, 3, 4, 5, 6)));
    Frames(2);
    EXPECT_EQ(reported.size(), 1u) << "a scroll view that does not move reports nothing";
}

// The pitch is row height plus spacing, here 0, 0 and -10. The content position is divided by it,
// so it must be positive, and the check comes before a window is reported or a row is taken.
TEST_F(ScrollListTest, APitchOfZeroOrLessIsRejectedBeforeAnythingChanges) {
    auto controller = MakeController();
    EXPECT_THROW(controller->Setup({0, 0, 10}), std::invalid_argument);
    EXPECT_THROW(controller->Setup({5, -5, 10}), std::invalid_argument);
    EXPECT_THROW(view->Setup({-20, 10, 10}), std::invalid_argument);
    EXPECT_THAT(reported, IsEmpty());
    EXPECT_EQ(controller->ActiveViews()->Count(), 0u);
}

TEST_F(ScrollListTest, TheControllerPlacesTheFirstWindowAtOnce) {
    auto controller = MakeController();
    controller->Setup({100, 10, 20});
    ASSERT_THAT(Keys(*controller), ElementsAre(0, 1, 2, 3, 4));
    for (const auto& [index, row] : controller->ActiveViews()->Items()) {
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(row->GetTransform().Parent(), &view->Content()->GetTransform());
        EXPECT_EQ(row->LayoutRect()->AnchoredPosition(), glm::vec2(0, -110.0f * index));
    }
}

TEST_F(ScrollListTest, ScrollingRecyclesOnlyTheRowsThatLeftOrEnteredTheWindow) {
    auto controller = MakeController();
    controller->Setup({100, 10, 20});
    // The handles are copied before the scroll, since the entry for row 0 is gone from the
    // dictionary afterwards.
    const Handle<RowView> row2 = *controller->ActiveViews()->Find(2);
    const Handle<RowView> row0 = *controller->ActiveViews()->Find(0);
    std::vector<int> added;
    std::vector<int> removed;
    auto a = controller->ActiveViews()->ObserveAdd()->Subscribe(
        [&](const DictionaryAddEvent<int, Handle<RowView>>& e) { added.push_back(e.Key); });
    auto r = controller->ActiveViews()->ObserveRemove()->Subscribe(
        [&](const DictionaryRemoveEvent<int, Handle<RowView>>& e) { removed.push_back(e.Key); });

    ScrollContentTo(230);
    EXPECT_THAT(Keys(*controller), ElementsAre(2, 3, 4, 5, 6));
    EXPECT_THAT(added, ElementsAre(5, 6));
    EXPECT_THAT(removed, ElementsAre(0, 1));
    EXPECT_EQ(*controller->ActiveViews()->Find(2), row2) << "a row that stays keeps its view";
    EXPECT_FALSE(row0->GetGameObject().ActiveSelf());
    ASSERT_NE(controller->ActiveViews()->Find(6), nullptr);
    EXPECT_EQ(controller->ActiveViews()->Find(6)->Get()->LayoutRect()->AnchoredPosition(),
              glm::vec2(0, -660));

    // Moving within the same window reports it again, and the controller does nothing with it.
    ScrollContentTo(250);
    EXPECT_EQ(added.size(), 2u);
    EXPECT_EQ(removed.size(), 2u);

    // Scrolling back takes the parked views again instead of making new ones.
    ScrollContentTo(0);
    EXPECT_THAT(Keys(*controller), ElementsAre(0, 1, 2, 3, 4));
    // Parked views count here as well. Five rows come first, then 5 and 6 are taken before 0 and 1
    // are back, which makes seven. Scrolling back uses the two parked ones; new views would make
    // nine.
    EXPECT_EQ(manager->FindObjectsOfType<RowView>(true).size(), 7u);
    a->Dispose();
    r->Dispose();
}

// A count of zero takes the views back but leaves the controller usable: the later count fills the
// list without another Setup, and the pitch is kept, as 3 * 110 = 330 shows.
TEST_F(ScrollListTest, ZeroRowsEmptiesTheListUntilTheCountComesBack) {
    auto controller = MakeController();
    controller->Setup({100, 10, 20});
    controller->UpdateTotalCount(0);
    EXPECT_EQ(controller->ActiveViews()->Count(), 0u);
    EXPECT_TRUE(manager->FindObjectsOfType<RowView>().empty());
    controller->UpdateTotalCount(3);
    EXPECT_THAT(Keys(*controller), ElementsAre(0, 1, 2));
    EXPECT_FLOAT_EQ(view->Content()->SizeDelta().y, 330.0f);
}

// Rows 4 to 8 are in place when the scope ends, since 500 / 110 cuts to 4. Going back to 0 would
// call for rows 0 to 4, and none may be taken from the pool.
TEST_F(ScrollListTest, TheCallersScopeTakesEveryViewBack) {
    auto controller = MakeController();
    controller->Setup({100, 10, 20});
    ScrollContentTo(500);
    scope->Dispose();
    EXPECT_EQ(controller->ActiveViews()->Count(), 0u);
    EXPECT_TRUE(manager->FindObjectsOfType<RowView>().empty());
    ScrollContentTo(0);
    EXPECT_EQ(controller->ActiveViews()->Count(), 0u) << "an ended scope places nothing more";
}

struct ScrollToCase {
    const char* name;
    int index;
    float contentY;
};

// The target is two rows above the index, so row 5 gives (5 - 2) * 110 = 330 and row 2 gives 0.
// Row 1 would give -110 and is held at 0. Index 20, equal to the count, gives 1885 instead of
// 1980. A negative index is not held: -3 gives -330.
const ScrollToCase kScrollTo[] = {
    {"First", 0, 0},
    {"SecondStaysAtTheTop", 1, 0},
    {"ThirdStaysAtTheTop", 2, 0},
    {"TwoRowsAbove", 5, 3 * 110},
    {"LastLeavesRoomBelow", 20, 15 + 17 * 110},
    {"Negative", -3, -3 * 110},
};

class ScrollToIndexTest : public ScrollListTest, public ::testing::WithParamInterface<ScrollToCase> {};

TEST_P(ScrollToIndexTest, PutsTheContentNearTheRow) {
    auto controller = MakeController();
    controller->Setup({100, 10, 20});
    controller->UpdateTotalCount(20);
    controller->ScrollToIndex(GetParam().index);
    EXPECT_FLOAT_EQ(view->Content()->AnchoredPosition().y, GetParam().contentY);
}

INSTANTIATE_TEST_SUITE_P(ScrollList, ScrollToIndexTest, ::testing::ValuesIn(kScrollTo),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollListTest, TheFactoryBuildsControllersFromTheContainer) {
    // Not the pool's own container: that would hold the pool that holds it.
    auto context = engine::di::Container::Create();
    context->Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(scope));
    context->Bind<IViewPool<RowView>>().FromInstance(std::static_pointer_cast<IViewPool<RowView>>(pool));
    context->BindInterfacesTo<Controller::Factory>().AsSingle();
    auto factory = context->Resolve<IScrollContentControllerFactory<RowView>>();
    auto controller = factory->Create(Handle<ScrollContentView>(view));
    // With a pitch of 50 the window could hold ceil(350 / 50) + 1 = 8 rows, so here the count of 4
    // is the limit.
    controller->Setup({50, 0, 4});
    EXPECT_THAT(Keys(*std::static_pointer_cast<Controller>(controller)), ElementsAre(0, 1, 2, 3));
}

struct ComparerCase {
    const char* name;
    std::vector<int> x;
    std::vector<int> y;
    bool equal;
};

const ComparerCase kComparer[] = {
    {"SameElements", {1, 2, 3}, {1, 2, 3}, true}, {"BothEmpty", {}, {}, true},
    {"OtherOrder", {1, 2, 3}, {3, 2, 1}, false},  {"Longer", {1, 2}, {1, 2, 3}, false},
    {"Shorter", {1, 2, 3}, {1, 2}, false},
};

class IntArrayComparerTest : public ::testing::TestWithParam<ComparerCase> {};

TEST_P(IntArrayComparerTest, ComparesElementsInOrder) {
    EXPECT_EQ(IntArrayComparer().Equals(&GetParam().x, &GetParam().y), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(ScrollList, IntArrayComparerTest, ::testing::ValuesIn(kComparer),
                         [](const auto& info) { return std::string(info.param.name); });

// The two sides treat null differently: a null x is unequal to a list, while a null y is an error
// that names the argument. Hashes follow the object, so a and b hash apart although their elements
// are the same.
TEST(IntArrayComparerEdgeTest, AnAbsentYIsAnArgumentErrorAndHashesAreIdentities) {
    const std::vector<int> a{1, 2};
    const std::vector<int> b{1, 2};
    IntArrayComparer comparer;
    EXPECT_FALSE(comparer.Equals(nullptr, &a));
    try {
        comparer.Equals(&a, nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "y");
    }
    EXPECT_EQ(comparer.GetHashCode(&a), comparer.GetHashCode(&a));
    EXPECT_NE(comparer.GetHashCode(&a), comparer.GetHashCode(&b));
}

}  // namespace
}  // namespace qf::widgettesting
