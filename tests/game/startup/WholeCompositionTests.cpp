#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/TypeName.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Resolves every binding of every contract the container binds itself (conditional and repeated
// bindings included) and returns the cheat containers among the bound classes, in binding order.
std::vector<std::string> ResolveEverything(engine::di::Container& container, const char* context) {
    std::vector<std::string> cheats;
    const std::string suffix = "CheatContainer";
    for (const auto& bound : container.BoundContracts()) {
        const std::string contract = engine::di::TypeName(bound.contract);
        SCOPED_TRACE(std::string(context) + ": " + contract);
        std::vector<engine::di::Container::Resolved> resolved;
        try {
            resolved = container.ResolveAllRaw(engine::di::detail::TypeKey(bound.contract));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_FALSE(resolved.empty());
        for (const auto& each : resolved) EXPECT_NE(each.pointer, nullptr);
        std::string concrete = engine::di::TypeName(bound.concrete);
        if (concrete.rfind("qf::", 0) == 0) concrete.erase(0, 4);
        const bool isCheat = concrete.size() > suffix.size() &&
                             concrete.compare(concrete.size() - suffix.size(), suffix.size(), suffix) == 0;
        // A container binds under two contracts; list it once.
        if (isCheat && (cheats.empty() || cheats.back() != concrete)) cheats.push_back(concrete);
    }
    return cheats;
}

// The four levels of the container tree as a player reaches them, with the game's own input
// blockers: the root and the savegame context on the main screen, the main screen, then the level.
// The same test runs in a development build and in a release build (the release configuration with
// tests, see the report of this change); the cheat containers are what tells them apart.
TEST(WholeCompositionTest, EveryContractOfEveryContextResolvesAndOnlyADevelopmentBuildBindsCheats) {
    AppLogCapture log;
    GameWorld::Options options = GameWorld::WithConsent();
    options.withBlockers = false;
    GameWorld world(options);
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));

    const auto root = ResolveEverything(*world.Game().RootContainer(), "root");
    const auto savegame = ResolveEverything(*world.SavegameContainer(), "savegame context");
    const auto main = ResolveEverything(*world.SceneContainer(SceneIndex::Main), "main screen");
    world.Game().RunFrames(2);
    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    const auto gameplay = ResolveEverything(*world.SceneContainer(SceneIndex::Gameplay), "gameplay");
    world.Game().RunFrames(2);

#ifdef QF_DEVELOPMENT_BUILD
    EXPECT_THAT(root,
                ElementsAre("SavegameCheatContainer", "AdsCheatContainer", "CrashlyticsCheatContainer",
                            "PreferencesCheatContainer", "TimeCheatContainer", "VibrationCheatContainer"));
    EXPECT_THAT(savegame, ElementsAre("GameCheatContainer", "GraphicsCheatContainer",
                                      "PushNotificationCheatContainer", "InfoCheatContainer"));
    EXPECT_THAT(main, ElementsAre("MainScreenCheatContainer"));
    EXPECT_THAT(gameplay, ElementsAre("GamePlayCheatContainer"));
#else
    EXPECT_THAT(root, IsEmpty());
    EXPECT_THAT(savegame, IsEmpty());
    EXPECT_THAT(main, IsEmpty());
    EXPECT_THAT(gameplay, IsEmpty());
#endif
    EXPECT_THAT(log.Of(LogKind::Error), IsEmpty()) << "resolving everything logs no error";
    EXPECT_THAT(log.Of(LogKind::Exception), IsEmpty());
}

}  // namespace
}  // namespace qf::startup_testing
