// The shop drawn in a real window; CI runs it under Xvfb (game_startup.xvfb_gl). Each picture is
// written under the build folder and checked for being drawn, not for exact bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/RenderRuntime.h"
#include "engine/scene/GameObject.h"
#include "engine/services/LocalStore.h"
#include "engine/ui/UiTesting.h"
#include "game/shop/ShopModel.h"
#include "game/shop/ShopPanelView.h"
#include "game/shop/packages/IIapPackageModel.h"
#include "game/shop/panels/ShopPanelViews.h"
#include "game/shop/panels/ShopViews.h"
#include "game/shop/purchase/StorePurchaseService.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// Pictures come from the renderer's own screenshot request, written to a file while frames run.
// SetUp leaves the world settled on the main screen, where the test begins.
class GlShopScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        GameWorld::Options options = GameWorld::WithConsent();
        options.window = true;
        world = std::make_unique<GameWorld>(options);
        // The price list has to lie in the backend folder before Boot, so that the store finds it
        // when the game starts.
        WriteText(world->BackendPath() / engine::services::LocalStore::PricesFileName,
                  ReadDefaultStorePrices(AuthoredContent()).dump());
        world->Boot();
        if (world->Game().IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Main));
    }

    // Draws a few frames and writes the last one.
    void Shoot(const std::string& name) {
        const auto file = std::filesystem::path(QF_SOURCE_DIR) / "build" / "screenshots" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        // A picture left by an earlier run would satisfy the size check below even if nothing were
        // written now.
        std::filesystem::remove(file);
        // The request names a frame still to come and the run goes past it: at frame 100 it asks
        // for 102 and three frames are run. A failed assert leaves only Shoot, and the test goes
        // on with its next step.
        ASSERT_TRUE(world->Game().Render().RequestScreenshot(file, world->Game().Loop().FrameCount() + 2));
        world->Game().RunFrames(3);
        EXPECT_EQ(world->Game().Render().Screenshot(), engine::render::ScreenshotStatus::Written) << name;
        // An evenly coloured frame compresses to very little, so the size in bytes stands in for a
        // check that something was drawn.
        EXPECT_GT(std::filesystem::file_size(file), 10000u) << name;
    }

    void Tap(engine::scene::GameObject& object) {
        // The tap point is computed from the object's rectangle, so layout has to be brought up to
        // date first; otherwise an object just shown or moved would be tapped at its old place.
        world->Game().Ui().UpdateLayout();
        world->Game().Ui().Tap(engine::ui::ScreenCenterOf(object));
    }

    // The first coin package the list shows.
    engine::scene::GameObject* CoinItem() {
        // ShopPanel must already be in a loaded scene. Without a list the loop does not start and
        // the result is null, which the caller asserts on.
        auto* list = world->Scenes().Find("ShopPanel")->GetTransform().Find("Panel/Content/Viewport/List");
        for (std::size_t i = 0; list && i < list->ChildCount(); ++i) {
            auto& item = list->GetChild(i).GetGameObject();
            // The list mixes several kinds of entry and may hold inactive ones, so both the
            // component and the active state are checked.
            if (item.ActiveInHierarchy() && item.GetComponent<ShopCoinIapPackageView>()) return &item;
        }
        return nullptr;
    }

    // Declared before the world, the capture is built first and destroyed last, so it also sees
    // what is logged during boot and shutdown.
    AppLogCapture log;
    std::unique_ptr<GameWorld> world;
};

// One long run in which each step needs the one before: every panel is closed and given frames to
// leave before the next is opened, as a panel still on top would take the tap or spoil the
// picture.
TEST_F(GlShopScreenshotTest, TheMinimisedAndExpandedShopThePurchaseThanksAndTheEnergyShop) {
    ASSERT_TRUE(world->Press("MainScreenCanvas/HudCoins").Reached);
    world->Game().RunFrames(40);
    Shoot("shop_minimised");

    engine::scene::GameObject* coins = CoinItem();
    ASSERT_TRUE(coins);
    // The purchase starts from the minimised shop, and the 60 frames cover both the store's answer
    // and the opening of the thanks panel.
    Tap(coins->GetTransform().Find("BuyButton")->GetGameObject());
    world->Game().RunFrames(60);
    Shoot("purchase_completed");
    Tap(world->Scenes()
            .Find("PurchaseCompletedPanel")
            ->GetTransform()
            .Find("Panel/Content/ContinueButton")
            ->GetGameObject());
    world->Game().RunFrames(40);

    // The shop is opened again from the HUD, and the assert also shows that the thanks panel no
    // longer covers the button.
    ASSERT_TRUE(world->Press("MainScreenCanvas/HudCoins").Reached);
    world->Game().RunFrames(40);
    // The row is looked up once to see whether it exists and again to take its object, so a
    // missing row fails the assert below rather than dereferencing null.
    engine::scene::GameObject* more =
        world->Scenes().Find("ShopPanel")->GetTransform().Find("Panel/Content/Viewport/List/MoreOffers")
            ? &world->Scenes()
                   .Find("ShopPanel")
                   ->GetTransform()
                   .Find("Panel/Content/Viewport/List/MoreOffers")
                   ->GetGameObject()
            : nullptr;
    ASSERT_TRUE(more);
    Tap(*more);
    world->Game().RunFrames(5);
    Shoot("shop_expanded");
    world->SavegameContainer()->Resolve<IPanelManagementService>()->Close<ShopPanelView>();
    world->Game().RunFrames(40);

    // This panel is opened through the panel service and not by a tap, so the picture covers its
    // drawing and not the way a player gets there.
    world->SavegameContainer()->Resolve<IPanelManagementService>()->Open<ShopEnergyPanelView>();
    world->Game().RunFrames(40);
    Shoot("energy_shop");
    world->SavegameContainer()->Resolve<IPanelManagementService>()->Close<ShopEnergyPanelView>();
    world->Game().RunFrames(40);

    // The cheat's way in: a new start of the one-day offer asks for its pop-up.
    auto offer = std::dynamic_pointer_cast<ICheatProgressionOfferModel>(
        world->SavegameContainer()->Resolve<IShopModel>()->ProgressionOfferPackages().front());
    // The cast gives null when the first progression offer does not implement the cheat interface.
    ASSERT_TRUE(offer);
    offer->StartOffer();
    world->Game().RunFrames(40);
    Shoot("progression_offer");
    // Checked last so that it covers the whole run, from boot through every panel above.
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

}  // namespace
}  // namespace qf::startup_testing
