// The gameplay HUD in the real level: the pause button opens the level's settings panel, whose
// quit leads back to the main screen, and the HUD's safe content keeps clear of the banner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ads/max/IMaxBanner.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/services/settings/SettingsPanelView.h"
#include "game/startup/hud/GameplayHudPresenter.h"
#include "game/startup/hud/GameplayHudView.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

constexpr const char* kPause = "HudCanvas/SafeContent/PauseButton";

// A banner whose visibility and height the test sets by hand. Readiness and visibility are the
// same property, so hiding it also makes it not ready.
class FakeBanner : public IMaxBanner {
  public:
    void Show() override { Showing->Set(true); }
    void Hide() override { Showing->Set(false); }
    float GetHeightInUnits(float) const override { return 50; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsShowing() const override { return Showing; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsReady() const override { return Showing; }
    float GetHeightInPixels(float) const override { return 150; }
    // Notes its arguments so the test can check which canvas height and width the presenter asked
    // with; the fields are mutable because this method is const.
    float GetHeightInCanvasPixels(float canvasHeight, float width) const override {
        askedCanvasHeight = canvasHeight;
        askedWidth = width;
        return Height;
    }
    engine::services::BannerLayout GetBannerLayout() const override { return {}; }
    engine::rx::Observable<AdRevenueDto> OnAdRevenuePaid() const override { return _revenue; }

    std::shared_ptr<engine::rx::ReactiveProperty<bool>> Showing =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    // Just under 50, so truncating gives 49 where rounding would give 50.
    float Height = 49.9f;
    mutable float askedCanvasHeight = 0;
    mutable float askedWidth = 0;

  private:
    std::shared_ptr<engine::rx::Subject<AdRevenueDto>> _revenue =
        std::make_shared<engine::rx::Subject<AdRevenueDto>>();
};

class CountingSettings : public ISettingsPanelPresenter {
  public:
    void Open() override { ++opened; }
    void Close() override {}
    int opened = 0;
};

class GameplayHudTest : public ::testing::Test {
  protected:
    // Goes through the main screen as a player would, and waits for it to settle before asking for
    // the level. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        world.Boot();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        world.SceneService()->SwitchToGameplayScene();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    }

    // Declared before the world and so destroyed after it: the capture is still in place while the
    // game shuts down.
    AppLogCapture log;
    GameWorld world{GameWorld::WithConsent()};
};

TEST_F(GameplayHudTest, ThePauseButtonOpensTheLevelsSettingsAndItsQuitLeadsToTheMainScreen) {
    ASSERT_NE(world.Press(kPause).Clicked, nullptr);
    // One second of game time for the panel to open.
    world.Game().RunFrames(60);
    auto* panel = world.Game().Scenes().FindObjectOfType<SettingsPanelView>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Visible());
    EXPECT_TRUE(panel->QuitButton().GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Game().Loop().TimeScale(), 1.0f) << "opening the panel does not pause the game";
    // Press takes a full path, so this one is built from the button upwards: Quit, then
    // Window/Quit, then Panel/Window/Quit, until there is no parent left.
    std::string path = panel->QuitButton().GetGameObject().Name();
    for (auto* parent = panel->QuitButton().GetGameObject().GetTransform().Parent(); parent;
         parent = parent->Parent())
        path = parent->GetGameObject().Name() + "/" + path;
    ASSERT_NE(world.Press(path.c_str()).Clicked, nullptr);
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main)) << "a shot-down player can leave the level";
}

TEST_F(GameplayHudTest, TheBottomPaddingFollowsTheBannerTruncatedToWholeCanvasPixels) {
    auto* view = world.Game().Scenes().FindObjectOfType<GameplayHudView>(true);
    ASSERT_NE(view, nullptr);
    auto banner = std::make_shared<FakeBanner>();
    banner->Showing->Set(true);  // already showing when the level starts
    auto settings = std::make_shared<CountingSettings>();
    auto scope = std::make_shared<Disposer>();
    // The aliasing constructor shares ownership with the view's liveness handle but points at the
    // view, so dropping this pointer does not delete a view that the scene owns.
    GameplayHudPresenter presenter(std::shared_ptr<GameplayHudView>(view->Liveness(), view), settings, scope,
                                   banner);
    presenter.Initialize();
    // The banner was showing before Initialize, so the padding must come from its current state
    // and not only from later changes.
    EXPECT_EQ(view->CanvasAdjuster()->ExtraPadding(), (RectOffset{0, 0, 0, 49}));
    EXPECT_EQ(banner->askedCanvasHeight,
              view->CanvasAdjuster()->GetComponent<engine::ui::CanvasScaler>()->ReferenceResolution().y);
    EXPECT_EQ(banner->askedWidth, -1);

    banner->Hide();
    EXPECT_EQ(view->CanvasAdjuster()->ExtraPadding(), RectOffset{});
    // Changed while the banner is hidden, so the next Show has to ask for the height again: 120.2
    // becomes 120.
    banner->Height = 120.2f;
    banner->Show();
    EXPECT_EQ(view->CanvasAdjuster()->ExtraPadding().Bottom, 120);
    // Hiding after the disposal would set the padding to zero if the subscription were still
    // alive; staying at 120 shows that it ended with the scope.
    scope->Dispose();
    banner->Hide();
    EXPECT_EQ(view->CanvasAdjuster()->ExtraPadding().Bottom, 120)
        << "nothing listens after the scene's scope";
}

}  // namespace
}  // namespace qf::startup_testing
