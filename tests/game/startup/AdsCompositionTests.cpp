#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Journal.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "game/ads/IAdRevenueReporter.h"
#include "game/ads/IAdService.h"
#include "game/ads/max/IMaxBanner.h"
#include "game/ads/pacing/InterstitialModel.h"
#include "game/economy/energy/EnergyFacade.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/ui/buttons/IRewardedAdButtonPresenterFactory.h"
#include "game/ui/buttons/RewardedAdButtonPresenter.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"
#include "tests/game/ui/buttons/FakeAdButton.h"

namespace qf::startup_testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> JournalCalls(const std::filesystem::path& file) {
    std::vector<std::string> calls;
    for (const auto& line : engine::services::JsonLinesJournal::ReadLines(file))
        calls.push_back(line["call"]);
    return calls;
}

// The whole game, headless, with the mediation of the root context over the local ad network.
class AdsCompositionTest : public ::testing::Test {
  protected:
    // The backend handles are process-wide: the backend's own tests expect none.
    void TearDown() override { FirebaseService::ResetProcessHandlesForTests(); }
};

TEST_F(AdsCompositionTest, TheRootStartsTheMediationAndItsUnitsLoadAndTheSavegameContextMakesAdButtons) {
    AppLogCapture log;
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    world.Game().RunFrames(60);

    auto root = world.Game().RootContainer();
    auto adService = root->Resolve<IAdService>();
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Available);
    EXPECT_TRUE(adService->IsInterstitialAvailable()->Value());
    EXPECT_EQ(root->ResolveAll<IAdRevenueReporter>().size(), 3u);
    EXPECT_TRUE(root->Resolve<IMaxBanner>()->IsReady()->Value());
    EXPECT_TRUE(world.SavegameContainer()->Resolve<IRewardedAdButtonPresenterFactory>());
    EXPECT_TRUE(world.SavegameContainer()->Resolve<IInterstitialModel>());

    const auto journal = world.BackendPath() / engine::services::LocalAdNetwork::CallsFileName;
    const auto calls = JournalCalls(journal);
    ASSERT_GE(calls.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
                ElementsAre("SetDataProcessingOptions", "SetHasUserConsent", "SetSdkKey", "SetUserId",
                            "InitializeSdk", "SdkInitialized"));
    const auto lines = engine::services::JsonLinesJournal::ReadLines(journal);
    EXPECT_EQ(lines[4]["args"]["hasUserConsent"], true);
    // The key is a secret: never in a file.
    std::ifstream file(journal);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("MAX_SDK_KEY"), std::string::npos);
}

// A rewarded ad for lives, as the energy refill panel plays it, through the whole game with the
// local network scripted to fill and reward.
TEST_F(AdsCompositionTest, ARewardedAdForLivesPaysTheRefillAfterTheNetworkRewardedIt) {
    AppLogCapture log;
    GameWorld world(GameWorld::WithConsent());
    std::filesystem::create_directories(world.BackendPath());
    std::ofstream(world.BackendPath() / "script.json")
        << R"({"ads": {"rewarded": {"fill": true, "reward": true, "adSeconds": 2}}})";
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    world.Game().RunFrames(60);

    auto savegameContext = world.SavegameContainer();
    auto facade = savegameContext->Resolve<EnergyFacade>();
    savegameContext->Resolve<IEnergyModel>()->RemoveEnergy(3);
    const int before = facade->Energy()->Value();
    auto button = std::make_shared<qf::testing::FakeAdButton>();
    auto scope = std::make_shared<Disposer>();
    savegameContext->Resolve<IRewardedAdButtonPresenterFactory>()->Create(
        button, AdPlacement::AdLivesRefill, [facade] { facade->GiveAdRewardRefill(); }, scope);
    ASSERT_TRUE(button->Interactable());
    button->Tap();
    world.Game().RunFrames(150);
    EXPECT_EQ(facade->Energy()->Value(), before + 1);
    EXPECT_EQ(facade->AdRefillsDoneToday()->Value(), 1);

    std::vector<std::string> rewardedCalls;
    for (const auto& line : engine::services::JsonLinesJournal::ReadLines(
             world.BackendPath() / engine::services::LocalAdNetwork::CallsFileName)) {
        const std::string call = line["call"];
        if (call == "InitializeSdk") {
            EXPECT_EQ(line["args"]["hasUserConsent"], true);
            rewardedCalls.push_back(call);
        } else if (line["args"].value("format", "") == "Rewarded" && call != "Loaded") {
            rewardedCalls.push_back(call);
        }
    }
    EXPECT_THAT(rewardedCalls, ElementsAre("InitializeSdk", "Load", "Show", "Displayed", "RewardReceived",
                                           "RevenuePaid", "Hidden", "Load"));
    scope->Dispose();
}

// The backend folder's script makes every rewarded load fail: the game waits the configured
// intervals [5, 10, 30] between them, the last one repeating.
TEST_F(AdsCompositionTest, LoadsThatAlwaysFailAreRetriedAfterTheConfiguredWaits) {
    AppLogCapture log;
    GameWorld world(GameWorld::WithConsent());
    std::filesystem::create_directories(world.BackendPath());
    std::ofstream(world.BackendPath() / "script.json")
        << R"({"ads": {"rewarded": {"fill": false, "loadSeconds": 0}}})";
    world.Boot();
    auto network =
        std::dynamic_pointer_cast<engine::services::LocalAdNetwork>(engine::services::Services::AdNetwork());
    ASSERT_TRUE(network);
    std::vector<double> failures;
    auto events = network->Events()->Subscribe([&](const engine::services::AdEvent& event) {
        if (event.Format == engine::services::AdFormat::Rewarded &&
            event.Kind == engine::services::AdEventKind::LoadFailed)
            failures.push_back(world.Game().Loop().RealtimeSinceStartup());
    });
    world.Game().RunFrames(110 * 60);
    events->Dispose();
    ASSERT_EQ(failures.size(), 6u);
    const std::vector<double> waits{5, 10, 30, 30, 30};
    for (std::size_t i = 0; i + 1 < failures.size(); ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], waits[i], 0.1) << i;
}

}  // namespace
}  // namespace qf::startup_testing
