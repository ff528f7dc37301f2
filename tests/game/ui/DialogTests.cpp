/*
 * Checks the dialog box at two levels: how a page is split into words, and how a dialog runs
 * through the service, the view pool and the box. In the second part the fixture resolves the
 * service from a container, starts a dialog and advances simulated time by hand. It then reads the
 * text, the visibility and the returned task. A page types itself out and waits for a click, and a
 * click during the typing completes the page instead of turning it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/UiTesting.h"
#include "game/foundation/container/ViewPool.h"
#include "game/ui/dialogs/DialogsInstaller.h"
#include "game/ui/dialogs/DialogsService.h"
#include "game/ui/dialogs/DialogsView.h"
#include "game/ui/dialogs/IDialogsService.h"
#include "tests/game/ui/WidgetTestWorld.h"

namespace qf::widgettesting {
namespace {

using ::testing::ElementsAreArray;

struct SplitCase {
    const char* name;
    const char* page;
    std::vector<std::string> words;
};

// A space outside a tag ends a word, while a space inside angle brackets does not. The table also
// pins down the odd results: "a  b" gives three words with an empty one in the middle, a lone
// closing bracket comes back as " ->", and an empty page still gives one empty word.
const SplitCase kSplits[] = {
    {"PlainWords", "Take the stairs", {"Take", "the", "stairs"}},
    {"ColourTagStaysWithItsWord",
     "Hi <color=red>there</color> friend",
     {"Hi", "<color=red>there</color>", "friend"}},
    {"SpriteTagWithSpacesIsOneWord", "Take <sprite name=x> now", {"Take", "<sprite name=x>", "now"}},
    {"LongTagIsOneWord",
     "<sprite=\"InlineSprites\" name=\"004_icon_coin\"> 50",
     {"<sprite=\"InlineSprites\" name=\"004_icon_coin\">", "50"}},
    {"ColouredWordsSplitAtTheirSpace", "<color=red>two words</color>", {"<color=red>two", "words</color>"}},
    {"DoubleSpaceGivesAnEmptyWord", "a  b", {"a", "", "b"}},
    {"ClosingBracketAloneGetsALeadingSpace", "go -> there", {"go", " ->", "there"}},
    {"TagOpenedInsideATagJoinsWithoutASpace", "x <a <b> c", {"x", "<a<b>", "c"}},
    {"UnclosedTagKeepsTheRestOfThePage", "ends <sprite name=x", {"ends", "<sprite name=x"}},
    {"UnclosedTagKeepsEveryWordAfterIt", "open <b and more words", {"open", "<b and more words"}},
    {"EmptyPage", "", {""}},
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, SplitsIntoWordsKeepingTagsWhole) {
    EXPECT_THAT(DialogsView::SplitText(GetParam().page), ElementsAreArray(GetParam().words));
}

// The names become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Dialogs, SplitTextTest, ::testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

// The authored dialog box, pooled as the root context pools it; the slide config shows in 0.3 s
// and hides in 0.25 s, and a word follows every 0.1 s.
class DialogTest : public WidgetWorld {
  protected:
    // These have to agree with the authored slide config, since the waits below are worked out
    // from them.
    static constexpr double kShow = 0.3;
    static constexpr double kHide = 0.25;

    DialogTest() {
        pool = std::make_shared<ViewPool<DialogsView>>(
            container,
            engine::scene::Handle<DialogsView>(
                manager->LoadTemplate("templates/dialogs/DialogBox.json").GetComponent<DialogsView>()),
            logger, 0);
        // The dialog code gets the fixture's rootScope as its disposer, which lets a test end a
        // waiting dialog by disposing that scope.
        container->Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(rootScope));
        // The pool was given this container, so a strong pointer stored in the binding could keep
        // both alive through each other. The weak one yields null once the pool is gone.
        container->Bind<IViewPool<DialogsView>>().FromMethod(
            [weak = std::weak_ptr<ViewPool<DialogsView>>(pool)](engine::di::Container&) {
                return std::static_pointer_cast<IViewPool<DialogsView>>(weak.lock());
            });
        // Installed after the pool and the disposer are bound, and resolved last, so that
        // everything the service may ask for is in place.
        DialogsInstaller().InstallBindings(*container);
        service = container->Resolve<IDialogsService>();
    }

    // The true argument includes inactive objects, so a hidden box is found as well. The result is
    // null until the first dialog has made one.
    DialogsView* Box() const { return manager->FindObjectOfType<DialogsView>(true); }
    // Needs an existing box, since its name is part of the path. The extra frame lets the click
    // take effect before the caller looks at the text.
    void Forward() {
        const auto result = engine::ui::PressByPath(
            "ViewPool[DialogBox]/" + Box()->Name() + "/Box/Panel/ForwardButton", *ui, *manager);
        ASSERT_TRUE(result.Reached);
        Frames(1);
    }
    // Until the first word of a page shows.
    void WaitForTyping() {
        // Gives up after 40 frames, so a dialog that never types fails the assertion instead of
        // hanging.
        for (int frame = 0; frame < 40 && (!Box() || Box()->DialogText().empty()); ++frame) Frames(1);
        ASSERT_FALSE(Box()->DialogText().empty());
    }
    bool LeftShown() const {
        return Box()->GetTransform().Find("Box/LeftVersion")->GetGameObject().ActiveSelf();
    }
    bool RightShown() const {
        return Box()->GetTransform().Find("Box/RightVersion")->GetGameObject().ActiveSelf();
    }

    std::shared_ptr<ViewPool<DialogsView>> pool;
    std::shared_ptr<IDialogsService> service;
};

TEST_F(DialogTest, TypesOneWordAtATimeInGameTime) {
    // 0.035 s of game time a frame, so no word falls on a frame boundary; the box's own
    // animations run on unscaled time.
    loop.SetTimeScale(0.7f);
    engine::task::Task<> running = service->DisplayDialog({"one two three"}, DialogCharacterPosition::Left);
    WaitForTyping();
    DialogsView& box = *Box();
    EXPECT_EQ(box.DialogText(), "one ");
    // Starts with the word already on show, so the loop records only changes, and its frame
    // numbers count from the moment that word was seen.
    std::vector<std::string> seen{box.DialogText()};
    int lastWordFrame = -1;
    int endFrame = -1;
    for (int frame = 1; frame <= 20 && endFrame < 0; ++frame) {
        Frames(1);
        if (box.DialogText() != seen.back()) {
            seen.push_back(box.DialogText());
            lastWordFrame = frame;
        }
        // The typing sequence stays active for one more word interval after the last word, so this
        // frame comes later than lastWordFrame.
        if (!box.TypingSequence()->IsActive()) endFrame = frame;
    }
    EXPECT_THAT(seen, ElementsAreArray({"one ", "one two ", "one two three "}));
    // The last word 2 × 0.1 s after the first, the end one more 0.1 s later.
    EXPECT_GE(lastWordFrame, 5);
    // 0.2 s at 0.035 s a frame is 5.7 frames, so the last word comes on the fifth or sixth,
    // depending on where in its frame the first word fell. Likewise 0.3 s is 8.6 frames, which
    // gives the eighth or ninth for the end.
    EXPECT_LE(lastWordFrame, 6);
    EXPECT_GE(endFrame, 8);
    EXPECT_LE(endFrame, 9);
    EXPECT_FALSE(running.IsCompleted()) << "the page waits for a click";
}

TEST_F(DialogTest, AClickWhileTypingCompletesThePageAndTheNextOneTurnsIt) {
    engine::task::Task<> running = service->DisplayDialog(
        {"Hello <color=red>there</color> friend of mine", "Bye"}, DialogCharacterPosition::Left);
    EXPECT_TRUE(service->Showing());
    Frames(1);
    DialogsView& box = *Box();
    EXPECT_TRUE(box.Visible());
    EXPECT_TRUE(LeftShown());
    EXPECT_FALSE(RightShown());
    WaitForTyping();
    ASSERT_EQ(box.DialogText(), "Hello ");

    Forward();
    EXPECT_EQ(box.DialogText(), "Hello <color=red>there</color> friend of mine ")
        << "the first click finishes";
    // Five word intervals: long enough to show that a completed page neither types on nor turns by
    // itself.
    Seconds(0.5);
    EXPECT_EQ(box.DialogText(), "Hello <color=red>there</color> friend of mine ")
        << "and does not turn the page";

    Forward();
    EXPECT_EQ(box.DialogText(), "Bye ");
    // "Bye" is a single word whose typing ends 0.1 s later. Without this wait the next click would
    // only complete the page.
    Seconds(0.3);
    // Typing has ended: one click turns the last page, and the box closes.
    Forward();
    // The dialog counts as showing until the box has finished hiding, not just until the last
    // click.
    EXPECT_TRUE(service->Showing());
    Seconds(kHide + 0.05);
    EXPECT_FALSE(box.Visible());
    EXPECT_FALSE(service->Showing());
    EXPECT_TRUE(running.IsCompletedSuccessfully());
}

TEST_F(DialogTest, AnEmptyDialogShowsTheBoxAndHidesItAgain) {
    engine::task::Task<> running = service->DisplayDialog({}, DialogCharacterPosition::Right);
    Frames(1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->Visible());
    EXPECT_TRUE(RightShown());
    EXPECT_FALSE(LeftShown());
    // With no pages there is nothing to click: the box slides in and straight out again, 0.55 s in
    // all, with 0.1 s to spare.
    Seconds(kShow + kHide + 0.1);
    EXPECT_FALSE(Box()->Visible());
    EXPECT_TRUE(running.IsCompletedSuccessfully());
    EXPECT_FALSE(service->Showing());
}

TEST_F(DialogTest, TheBoxIsMadeOnceAndKeptForLaterDialogs) {
    EXPECT_EQ(Box(), nullptr) << "nothing is made before the first dialog";
    engine::task::Task<> first = service->DisplayDialog({}, DialogCharacterPosition::Left);
    Seconds(kShow + kHide + 0.1);
    ASSERT_TRUE(first.IsCompleted());
    DialogsView* box = Box();
    engine::task::Task<> second = service->DisplayDialog({"again"}, DialogCharacterPosition::Right);
    // Covers the slide in and the one word with its closing interval, so the click that follows
    // turns the page.
    Seconds(kShow + 0.2);
    EXPECT_EQ(Box(), box);
    // Inactive boxes are counted too, so a second one parked in the pool would be noticed.
    EXPECT_EQ(manager->FindObjectsOfType<DialogsView>(true).size(), 1u);
    EXPECT_EQ(box->DialogText(), "again ");
    EXPECT_TRUE(RightShown());
    Forward();
    Seconds(kHide + 0.05);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(DialogTest, TheRootScopeTakesTheBoxBackAndEndsAWaitingDialog) {
    engine::task::Task<> running = service->DisplayDialog({"wait for me"}, DialogCharacterPosition::Left);
    // By 0.8 s the three words are typed and the dialog is waiting for a click that never comes.
    Seconds(kShow + 0.5);
    rootScope->Dispose();
    Frames(1);
    // Asks only that the task has ended, not that it succeeded, because the scope cut it short.
    EXPECT_TRUE(running.IsCompleted());
    EXPECT_FALSE(service->Showing());
    EXPECT_FALSE(Box()->GetGameObject().ActiveSelf()) << "back in the pool";
}

}  // namespace
}  // namespace qf::widgettesting
