/*
 * Plays a gameplay scene without the usual startup behind it and checks that its own container is
 * enough to run the level. The fixture redirects the process-wide stores to a temporary folder and
 * resets the services before it builds the runtime, so the order of its steps matters. The test
 * loads the scene, runs it for 240 frames and then judges it by the log, by how far the guards
 * moved and by the absence of the root scene and its container.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/LocalSecrets.h"
#include "engine/services/Services.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/ILevelModel.h"
#include "game/startup/GameRuntime.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "engine/debugpanel/DebugPanel.h"
#endif

namespace qf {
namespace {

using startup_testing::AppLogCapture;
using ::testing::ElementsAre;

constexpr int kDevScene = 10;

// The development scene loaded alone into a fresh game process: no root scene ever starts.
class DevSceneTest : public ::testing::Test {
  protected:
    DevSceneTest() {
        // These settings are static and outlast a single test, so they are made before the runtime
        // exists and could read them.
        engine::device::DataFolder::SetOverride(folder.Path() / "data");
        engine::device::DataFolder::SetBackendOverride(folder.Path() / "backend");
        engine::device::PreferenceStore::ConfigureInstance(folder.Path() / "data");
        engine::device::DeviceInfo::ConfigureInstance(folder.Path() / "data");
        engine::services::LocalSecrets::SetInstance({});
        engine::services::Services::Reset();
        engine::services::Services::UseLocal(folder.Path() / "backend", "test-device");
        GameRuntimeOptions options;
        options.ContentRoot = startup_testing::AuthoredContent();
        runtime = std::make_unique<GameRuntime>(options);
        runtime->Scenes().RegisterScene(kDevScene, "scenes/DevGameplay.json");
        // Opened on its own, as from the editor: its context hangs off an empty one.
        runtime->Contexts().NameParent(outside);
    }
    ~DevSceneTest() override {
        // The runtime goes first, while the services it was built on are still set up.
        runtime.reset();
        engine::services::Services::Reset();
    }

    // Declared first and therefore destroyed last, after the runtime whose data lies in it.
    engine::services::testing::TemporaryFolder folder;
    std::unique_ptr<GameRuntime> runtime;
    std::shared_ptr<engine::di::Container> outside = engine::di::Container::Create();
};

TEST_F(DevSceneTest, TheLevelRunsAloneWithItsOwnServices) {
    // Capturing starts before the load, so errors logged while the scene is built count too.
    AppLogCapture log;
    engine::scene::Scene& scene = runtime->Scenes().LoadSceneNow(kDevScene);
    runtime->Scenes().SetActiveScene(scene);
    ASSERT_NE(scene.Container(), nullptr);
    auto enemies = scene.Container()->Resolve<IEnemyViewPool>();
    ASSERT_FALSE(enemies->EnemyViews().empty());
    std::vector<glm::vec3> start;
    for (const auto& enemy : enemies->EnemyViews())
        start.push_back(enemy->GetGameObject().GetTransform().Position());
    EXPECT_FALSE(scene.Container()->Resolve<ILevelModel>() == nullptr);

    EXPECT_EQ(runtime->RunFrames(240), 240);
    // GoogleTest evaluates the streamed message only when the check fails, so front is never
    // called on an empty list.
    EXPECT_TRUE(log.Of(LogKind::Error).empty()) << log.Of(LogKind::Error).front().message;
    EXPECT_TRUE(log.Of(LogKind::Exception).empty()) << log.Of(LogKind::Exception).front().message;
    // Adds up the straight distance of each guard from its starting point, not the path walked: a
    // guard back where it began adds 0, and distances of 1.5, 0 and 0.8 give 2.3, which passes.
    // Views are matched by index, so the pool has to keep their number and order during the run.
    float walked = 0;
    for (std::size_t i = 0; i < start.size(); ++i)
        walked +=
            glm::distance(start[i], enemies->EnemyViews()[i]->GetGameObject().GetTransform().Position());
    EXPECT_GT(walked, 2.0f) << "the guards walk their rounds";
    EXPECT_EQ(runtime->Scenes().GetSceneByIndex(static_cast<int>(SceneIndex::Root)), nullptr);
    EXPECT_EQ(runtime->RootContainer(), nullptr) << "nothing of the root context exists";
#ifdef QF_DEVELOPMENT_BUILD
    auto panel = engine::debugpanel::DebugPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // The match is exact, so an additional category or another order fails as well.
    EXPECT_THAT(panel->Categories(), ElementsAre("Crashlytics", "Time"));
#endif
}

}  // namespace
}  // namespace qf
