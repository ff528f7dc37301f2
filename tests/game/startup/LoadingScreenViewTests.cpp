/*
 * Checks the loading overlay's logo animation, its fade-out and its background size on the
 * authored template, without booting the game. The fixture loads the template into a test content
 * folder, instantiates it and attaches a UI system to the same frame loop. Some tests set the show
 * progress directly and look at the curve; others start the Show or HideAndDestroy task and run
 * frames until it should have ended. The loop moves only when a test runs it, so each check falls
 * on a known frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/task/CancellationTokenSource.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/components/FoundationUiComponents.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "tests/game/startup/ContentFolder.h"

namespace qf::startup_testing {
namespace {

// The authored overlay, copied into a live scene.
class LoadingScreenViewTest : public ::testing::Test {
  protected:
    // Component types are registered before the template naming them is loaded, and the UI system
    // is attached before the view is instantiated, so the view is laid out from its first frame.
    LoadingScreenViewTest() {
        RegisterFoundationUiComponents(&content.registry);
        content.CopyAuthored("templates");
        content.CopyAuthored("ui");
        ui.Attach(content.loop);
        view = &content.scenes->Instantiate(
            *content.scenes->LoadTemplate("templates/LoadingOverlay.json").GetComponent<LoadingScreenView>());
    }
    // Detaching here happens while both the UI system and the content's loop are still alive,
    // since members are destroyed only after this body.
    ~LoadingScreenViewTest() override { ui.Detach(); }

    float LogoAlpha() const { return view->LogoImage()->GetColor().a; }
    float MaskAlpha() const { return view->LogoMask()->Alpha(); }
    glm::vec2 MaskSize() const { return view->LogoMaskTransform()->SizeDelta(); }

    ContentFolder content;
    engine::ui::UiSystem ui;
    LoadingScreenView* view = nullptr;
};

TEST_F(LoadingScreenViewTest, TheLogoZoomsInFromFiveTimesItsSizeWithAnOvershootWhileItFadesInThroughItsMask) {
    const glm::vec2 original = view->OriginalLogoSize();
    ASSERT_GT(original.x, 0.0f);

    view->ApplyShowProgress(0.0f);
    EXPECT_EQ(MaskSize(), 5.0f * original);
    // The raw values start outside 0 to 1 and are not clamped: the logo goes from -0.5 to 1 and
    // its mask from 1.5 to 0.
    EXPECT_FLOAT_EQ(LogoAlpha(), -0.5f);
    EXPECT_FLOAT_EQ(MaskAlpha(), 1.5f);

    float smallest = 5.0f;
    for (int step = 1; step < 100; ++step) {
        view->ApplyShowProgress(step / 100.0f);
        // The scale falls from 5 to 1, so a smallest ratio below 1 proves that it shoots past the
        // final size; the bound of 0.8 keeps the overshoot small.
        smallest = std::min(smallest, MaskSize().x / original.x);
    }
    EXPECT_LT(smallest, 1.0f);
    EXPECT_GT(smallest, 0.8f);

    view->ApplyShowProgress(1.0f);
    EXPECT_EQ(MaskSize(), original);
    EXPECT_FLOAT_EQ(LogoAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.0f);
}

TEST_F(LoadingScreenViewTest, ShowTakesHalfASecondOfUnscaledTimeAndEndsOnTheAuthoredLogo) {
    // With the time scale at 0 scaled time stands still, so the task can end only if it counts
    // unscaled time.
    content.loop.SetTimeScale(0.0f);
    engine::task::Task<> shown = view->Show({});
    EXPECT_FLOAT_EQ(LogoAlpha(), 0.0f);
    EXPECT_EQ(MaskSize(), 5.0f * view->OriginalLogoSize());
    // The end is bracketed rather than pinned to one frame: still running after 25 frames, done
    // after 35.
    content.loop.Run(25);
    EXPECT_FALSE(shown.IsCompleted());
    content.loop.Run(10);
    ASSERT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_EQ(MaskSize(), view->OriginalLogoSize());
    EXPECT_FLOAT_EQ(LogoAlpha(), 1.0f);
}

TEST_F(LoadingScreenViewTest, ACancelledShowEndsAsCancelledAndStopsTheLogo) {
    engine::task::CancellationTokenSource source;
    engine::task::Task<> shown = view->Show(source.Token());
    content.loop.Run(10);
    // Cancelling is noticed when the loop next runs, hence the single frame before the check.
    source.Cancel();
    content.loop.Run(1);
    ASSERT_TRUE(shown.IsCanceled());
    // The size is taken after the task has ended as cancelled; a tween left running would change
    // it in the 30 frames that follow.
    const glm::vec2 stopped = MaskSize();
    content.loop.Run(30);
    EXPECT_EQ(MaskSize(), stopped);
}

TEST_F(LoadingScreenViewTest, HideFadesTheOverlayOutAndItIsGoneWhenTheWaitEnds) {
    // The handle turns false when the view is destroyed, which the plain view pointer cannot show.
    // After the wait, view must not be used any more.
    engine::scene::Handle<LoadingScreenView> handle(view);
    auto group = view->CanvasGroup();
    engine::task::Task<> hidden = view->HideAndDestroy();
    content.loop.Run(10);
    ASSERT_TRUE(handle);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_GT(group->Alpha(), 0.0f);
    content.loop.Run(15);
    ASSERT_TRUE(hidden.IsCompletedSuccessfully());
    EXPECT_FALSE(handle);
}

TEST_F(LoadingScreenViewTest, TheBackgroundStaysASquareAsLargeAsTheLongerSideOfTheScreen) {
    for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1920, 1080), glm::ivec2(2400, 1000)}) {
        // The override replaces the screen size for this turn of the loop only, and the two frames
        // let the layout follow it.
        engine::device::Screen::Override size(screen.x, screen.y);
        content.loop.Run(2);
        // The expected side comes from the root rectangle and not from the pixel size, because the
        // canvas may scale one to the other.
        const auto rootSize = view->GetGameObject().GetComponent<engine::ui::RectTransform>()->Size();
        const float side = std::max(rootSize.x, rootSize.y);
        EXPECT_EQ(view->BackgroundTransform()->SizeDelta(), glm::vec2(side, side));
    }
}

}  // namespace
}  // namespace qf::startup_testing
