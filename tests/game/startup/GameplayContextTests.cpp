/*
 * Checks that the gameplay scene's container provides working floating texts, a border glow and an
 * animation flag, and that the texts leave with the level. The fixture boots the game, settles in
 * the main scene and switches to gameplay, then keeps that scene's container for the tests to
 * resolve from. The tests advance frames by hand, because pooling and the flag only move with the
 * loop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/floatingtext/FloatingTextView.h"
#include "game/ui/floatingtext/IAnimationProgressModel.h"
#include "game/ui/floatingtext/IFloatingTextSpawner.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// The authored gameplay scene reached the way the game reaches it, headless.
class GameplayContextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Boot();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        world.SceneService()->SwitchToGameplayScene();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
        gameplay = world.SceneContainer(SceneIndex::Gameplay);
        ASSERT_TRUE(gameplay);
    }

    // Turns seconds into frames at the default 1/60 step: 1.2 seconds are 72 frames. A fraction of
    // a frame is cut off.
    int Frames(double seconds) { return world.Game().RunFrames(static_cast<int>(seconds * 60)); }

    // Declared before world, so it already exists when the game boots and is destroyed after the
    // game has ended.
    AppLogCapture log;
    GameWorld world{GameWorld::WithConsent()};
    std::shared_ptr<engine::di::Container> gameplay;
};

TEST_F(GameplayContextTest, AHitSpawnsAFloatingTextUnderTheLevelThatGoesBackToItsPool) {
    auto spawner = gameplay->Resolve<IFloatingTextSpawner>();
    ASSERT_TRUE(spawner);
    // Resolving twice must give the same spawner, not a new one for each request.
    EXPECT_EQ(gameplay->Resolve<IFloatingTextSpawner>(), spawner);
    spawner->Spawn({2, 1, 3}, "25", {1, 0.3f, 0.3f, 1});

    auto* text = world.Scenes().FindObjectOfType<FloatingTextView>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetGameObject().GetComponentInChildren<engine::ui::Text>()->GetText(), "25");
    EXPECT_EQ(text->GetTransform().Position(), glm::vec3(2, 1, 3));
    engine::scene::Transform* holder = text->GetTransform().Parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetGameObject().Name(), "ViewPool[FloatingText]");
    ASSERT_NE(holder->Parent(), nullptr);
    EXPECT_EQ(holder->Parent()->GetGameObject().Name(), "FloatingTexts") << "the pool ends with the level";

    // The level plays on meanwhile and may spawn texts of its own: watch this one.
    const engine::scene::Handle<FloatingTextView> spawned(text);
    Frames(1.2);
    // The handle must still be valid here: a finished text is switched off and kept for reuse, not
    // destroyed.
    ASSERT_TRUE(spawned);
    EXPECT_FALSE(spawned->GetGameObject().ActiveInHierarchy()) << "parked again";
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

TEST_F(GameplayContextTest, TheBorderGlowIsTheScenesAndTheAnimationFlagFollowsTheFrames) {
    auto glow = gameplay->Resolve<UiBorderGlowView>();
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow.get(), world.Scenes().FindObjectOfType<UiBorderGlowView>());
    glow->Glow({1, 0, 0, 1}, true, 0.4f, 0.1f);
    // Glow must leave a running sequence behind as soon as it returns, with no frame in between.
    EXPECT_TRUE(glow->GlowSequence());

    auto progress = gameplay->Resolve<IAnimationProgressModel>();
    const int id = progress->Start();
    EXPECT_FALSE(progress->AnyAnimationInProgress()->Value()) << "the flag moves with the context's tick";
    world.Game().RunFrames(1);
    EXPECT_TRUE(progress->AnyAnimationInProgress()->Value());
    // Removing the id works like Start: the flag only drops on the next frame.
    progress->Remove(id);
    world.Game().RunFrames(1);
    EXPECT_FALSE(progress->AnyAnimationInProgress()->Value());
}

TEST_F(GameplayContextTest, LeavingTheLevelTakesItsFloatingTextsWithIt) {
    gameplay->Resolve<IFloatingTextSpawner>()->Spawn({0, 0, 0}, "9", {1, 1, 1, 1});
    // Two frames are far fewer than the 72 the first test gives a text to finish, so the switch
    // starts soon after the spawn.
    world.Game().RunFrames(2);
    world.SceneService()->SwitchToMainScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_TRUE(world.Scenes().FindObjectsOfType<FloatingTextView>(true).empty());
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
    EXPECT_TRUE(log.Of(LogKind::Exception).empty());
}

}  // namespace
}  // namespace qf::startup_testing
