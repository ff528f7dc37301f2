// The local ad network's screen in a real window: the full-screen test ad over the main screen
// and the banner over the gameplay scene, written as PNGs under the temporary folder for a person
// to look at and judged by their pixels. It needs a display; CI runs it under Xvfb
// (game_startup.xvfb_gl).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/device/Screen.h"
#include "engine/render/Image.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "game/ads/IAdService.h"
#include "game/ads/max/IMaxBanner.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

struct Pixel {
    int r, g, b;
};

Pixel PixelAt(const engine::render::Image& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.Size.x + x) * 4;
    return {image.Rgba[at], image.Rgba[at + 1], image.Rgba[at + 2]};
}

bool Near(Pixel pixel, Pixel expected, int tolerance = 6) {
    return std::abs(pixel.r - expected.r) <= tolerance && std::abs(pixel.g - expected.g) <= tolerance &&
           std::abs(pixel.b - expected.b) <= tolerance;
}

class GlAdScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        GameWorld::Options options = GameWorld::WithConsent();
        options.window = true;
        world = std::make_unique<GameWorld>(options);
        std::filesystem::create_directories(world->BackendPath());
        std::ofstream(world->BackendPath() / "script.json") << R"({"ads": {"rewarded": {"adSeconds": 5}}})";
        world->Boot();
        if (world->Game().IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Main));
        world->Game().RunFrames(60);
        root = world->Game().RootContainer();
    }

    void TearDown() override {
        world.reset();
        FirebaseService::ResetProcessHandlesForTests();
    }

    // The frame after the next one, as written to the temporary folder.
    engine::render::Image Shot(const std::string& name) {
        const auto file = std::filesystem::temp_directory_path() / ("quiet-floors-" + name + ".png");
        const auto frame = world->Game().Loop().FrameCount() + 2;
        EXPECT_TRUE(world->Game().Render().RequestScreenshot(file, frame));
        world->Game().RunFrames(4);
        auto image = engine::render::LoadImage(file);
        EXPECT_TRUE(image) << file;
        return image ? *image : engine::render::Image{};
    }

    std::unique_ptr<GameWorld> world;
    std::shared_ptr<engine::di::Container> root;
};

TEST_F(GlAdScreenTest, TheTestAdCoversTheGameWithItsCountdownAndPaysOnlyAfterItsEnd) {
    auto network =
        std::dynamic_pointer_cast<engine::services::LocalAdNetwork>(engine::services::Services::AdNetwork());
    ASSERT_TRUE(network);
    EXPECT_TRUE(network->IsInteractive());
    std::optional<AdResult> answer;
    [](std::shared_ptr<IAdService> ads, std::optional<AdResult>& into) -> engine::task::Task<> {
        auto play = ads->PlayRewardedAd(AdPlacement::AdLivesRefill);
        into = co_await play;
    }(root->Resolve<IAdService>(), answer)
                                                                              .Forget();
    world->Game().RunFrames(30);

    const auto image = Shot("test-ad");
    ASSERT_GT(image.Size.x, 0);
    // The ad's backdrop from edge to edge, the light close button at the top right.
    EXPECT_TRUE(Near(PixelAt(image, 4, image.Size.y / 2), {0x1B, 0x2A, 0x4A}));
    EXPECT_TRUE(Near(PixelAt(image, image.Size.x - 4, image.Size.y - 4), {0x1B, 0x2A, 0x4A}));
    // The canvas scales by the mean of width and height against 1080 x 1920.
    const float scale = std::sqrt(image.Size.x / 1080.0f * (image.Size.y / 1920.0f));
    const int closeX = image.Size.x - static_cast<int>((48 + 20) * scale);
    const int closeY = static_cast<int>((48 + 55) * scale);
    EXPECT_TRUE(Near(PixelAt(image, closeX, closeY), {0xE8, 0xEE, 0xF7}, 12));

    // It waits for the player past its time; the close button ends it and pays.
    world->Game().RunFrames(6 * 60);
    ASSERT_TRUE(network->ShowingAd());
    EXPECT_TRUE(network->ShowingAd()->RewardEarned);
    EXPECT_FALSE(answer);
    const auto earned = Shot("test-ad-earned");
    network->CloseAd();
    world->Game().RunFrames(40);
    EXPECT_FALSE(network->ShowingAd());
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, AdResult::Success);
}

TEST_F(GlAdScreenTest, TheGameplayBannerShowsAtTheBottomInItsColour) {
    world->SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Gameplay));
    auto banner = root->Resolve<IMaxBanner>();
    ASSERT_TRUE(banner->IsReady()->Value());
    banner->Show();
    const auto image = Shot("gameplay-banner");
    ASSERT_GT(image.Size.x, 0);
    const int bannerPixels = static_cast<int>(banner->GetHeightInPixels(-1));
    const Pixel colour{static_cast<int>(0.86f * 255 + 0.5f), static_cast<int>(0.89f * 255 + 0.5f),
                       static_cast<int>(0.94f * 255 + 0.5f)};
    EXPECT_TRUE(Near(PixelAt(image, 3, image.Size.y - 3), colour));
    EXPECT_TRUE(Near(PixelAt(image, image.Size.x - 3, image.Size.y - bannerPixels + 2), colour));
    EXPECT_FALSE(Near(PixelAt(image, 3, image.Size.y - bannerPixels - 3), colour));

    banner->Hide();
    const auto hidden = Shot("gameplay-banner-hidden");
    EXPECT_FALSE(Near(PixelAt(hidden, 3, hidden.Size.y - 3), colour));
}

}  // namespace
}  // namespace qf::startup_testing
