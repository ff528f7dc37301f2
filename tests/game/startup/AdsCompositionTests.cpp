/*
 * Boots the whole headless game and checks its ads from two sides: the services its containers
 * hand out, and the journal of calls that the local ad network leaves in the backend folder. Both
 * tests keep one order: boot, wait until the main scene has settled, run 60 more frames so the ad
 * units can load, then resolve services. The journal is read last, when the calls under test have
 * been made, and its line order is what proves the order of the calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Journal.h"
#include "engine/services/LocalAdNetwork.h"
#include "game/ads/IAdRevenueReporter.h"
#include "game/ads/IAdService.h"
#include "game/ads/max/IMaxBanner.h"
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

// Keeps one name per journal line in file order, so that a caller can check the sequence and not
// just the presence of calls.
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
    // Declared before the world, so it is destroyed after it and still exists while the world
    // shuts down.
    AppLogCapture log;
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    world.Game().RunFrames(60);

    auto root = world.Game().RootContainer();
    auto adService = root->Resolve<IAdService>();
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Available);
    EXPECT_TRUE(adService->IsInterstitialAvailable()->Value());
    // An exact count: binding one more reporter in the root context has to change this number.
    EXPECT_EQ(root->ResolveAll<IAdRevenueReporter>().size(), 3u);
    EXPECT_TRUE(root->Resolve<IMaxBanner>()->IsReady()->Value());
    EXPECT_TRUE(world.SavegameContainer()->Resolve<IRewardedAdButtonPresenterFactory>());

    const auto journal = world.BackendPath() / engine::services::LocalAdNetwork::CallsFileName;
    const auto calls = JournalCalls(journal);
    // Ends the test on a short journal; without it begin() + 6 below would run past the end of the
    // vector.
    ASSERT_GE(calls.size(), 6u);
    // Pins just the opening six calls, with the privacy settings, key and user id before
    // InitializeSdk; later lines may vary.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
                ElementsAre("SetDataProcessingOptions", "SetHasUserConsent", "SetSdkKey", "SetUserId",
                            "InitializeSdk", "SdkInitialized"));
    const auto lines = engine::services::JsonLinesJournal::ReadLines(journal);
    // Index 4 is the fifth line, InitializeSdk in the order checked above, so consent had arrived
    // by then.
    EXPECT_EQ(lines[4]["args"]["hasUserConsent"], true);
    // The key is a secret: never in a file.
    std::ifstream file(journal);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("MAX_SDK_KEY"), std::string::npos);
}

// A rewarded ad for lives, as the energy refill panel plays it, through the whole game with the
// local network scripted to fill and reward.
TEST_F(AdsCompositionTest, ARewardedAdForLivesPaysTheRefillAfterTheNetworkRewardedIt) {
    AppLogCapture log;
    GameWorld world(GameWorld::WithConsent());
    // The stream below creates no folders, so this comes first. Both steps precede Boot, and the
    // temporary stream closes at its semicolon, so the script is complete on disk when the game
    // starts.
    std::filesystem::create_directories(world.BackendPath());
    std::ofstream(world.BackendPath() / "script.json")
        << R"({"ads": {"rewarded": {"fill": true, "reward": true, "adSeconds": 2}}})";
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    world.Game().RunFrames(60);

    auto savegameContext = world.SavegameContainer();
    auto facade = savegameContext->Resolve<EnergyFacade>();
    // Makes room for the refill: a first launch has 5 energy, which is also the maximum, so 2 are
    // left and the reward can raise them to 3.
    savegameContext->Resolve<IEnergyModel>()->RemoveEnergy(3);
    const int before = facade->Energy()->Value();
    auto button = std::make_shared<qf::testing::FakeAdButton>();
    auto scope = std::make_shared<Disposer>();
    savegameContext->Resolve<IRewardedAdButtonPresenterFactory>()->Create(
        button, AdPlacement::AdLivesRefill, [facade] { facade->GiveAdRewardRefill(); }, scope);
    ASSERT_TRUE(button->Interactable());
    button->Tap();
    // Has to outlast the scripted ad of 2 seconds, its closing and the request after it, since the
    // list below ends with that second Load.
    world.Game().RunFrames(150);
    EXPECT_EQ(facade->Energy()->Value(), before + 1);
    EXPECT_EQ(facade->AdRefillsDoneToday()->Value(), 1);

    std::vector<std::string> rewardedCalls;
    for (const auto& line : engine::services::JsonLinesJournal::ReadLines(
             world.BackendPath() / engine::services::LocalAdNetwork::CallsFileName)) {
        const std::string call = line["call"];
        // Picked by its name, because this call belongs to no ad format.
        if (call == "InitializeSdk") {
            EXPECT_EQ(line["args"]["hasUserConsent"], true);
            rewardedCalls.push_back(call);
        } else if (line["args"].value("format", "") == "Rewarded" && call != "Loaded") {
            // A line without a format yields "" and is dropped. Loaded is left out, so the list is
            // the same whether or not the second load has finished by the last frame.
            rewardedCalls.push_back(call);
        }
    }
    EXPECT_THAT(rewardedCalls, ElementsAre("InitializeSdk", "Load", "Show", "Displayed", "RewardReceived",
                                           "RevenuePaid", "Hidden", "Load"));
    scope->Dispose();
}

}  // namespace
}  // namespace qf::startup_testing
