/*
 * Plays short levels with a player, targets, walls and bullets, and checks what the player does
 * and what its audio, camera and interface receive. Targets and walls are placed before
 * StartLevel; the test then works the stick and steps frames. Steering makes the character walk
 * and holds its fire, while an idle stick lets it aim at the nearest visible target and shoot once
 * the weapon is ready. The last tests cover hits, death and the end of the scene, after which
 * footsteps must be silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/character/CharacterRagDoll.h"
#include "game/gameplay/lineofsight/ShootingRadiusView.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "tests/game/gameplay/player/PlayerWorld.h"

namespace qf::gameplaytesting {
namespace {

using PlayerTest = PlayerWorld;

TEST_F(PlayerTest, SteeringWalksAtSpeedFacingTheStickWithFootstepsUntilReleased) {
    StartLevel();
    const glm::vec3 start = player->Position();
    // Full stick along x walks along world +x, so the forward vector ends at x = 1 and z does not
    // change.
    stick->Steer({1, 0});
    Seconds(1);
    const glm::vec3 walked = player->Position() - start;
    EXPECT_NEAR(walked.x, player->Speed(), 0.15f) << "one second at full stick";
    EXPECT_NEAR(walked.z, 0.0f, 1e-3f);
    EXPECT_NEAR(player->GetTransform().Forward().x, 1.0f, 1e-4f);
    EXPECT_TRUE(audio->stepsPlaying);
    EXPECT_NEAR(player->HorizontalSpeed(), player->Speed(), 0.05f);

    stick->Release();
    Frames(2);
    EXPECT_FALSE(audio->stepsPlaying);
    // Measured two frames after the release, so what is tested is that the character stands still
    // from then on, not that it halts in the very frame of the release.
    const glm::vec3 stopped = player->Position();
    Frames(10);
    EXPECT_NEAR(glm::distance(stopped, player->Position()), 0.0f, 1e-3f);
    EXPECT_NEAR(player->GetTransform().Forward().x, 1.0f, 1e-4f) << "the character keeps its last heading";
}

TEST_F(PlayerTest, AnIdleStickAimsAtTheVisibleTargetAndFiresAfterTheBlendThenAtTheRateOfFire) {
    EnemyView& target = AddTarget({0, 0, 6});
    StartLevel();
    // Frame 1's late step picks the target; the blend takes 0.5 s = 25 frames; the shot comes in
    // the tick after the late step that sees the weapon ready.
    const std::vector<int> shots = ShotFrames(3, 200);
    // Stops here if fewer shots came, because the lines below index three of them.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_GE(shots[0], 26);
    EXPECT_LE(shots[0], 29);
    // RateOfFire 0.3 s, to the frame (the cooldown counts down in float steps of 0.02 s).
    EXPECT_NEAR((shots[1] - shots[0]) * kFrame, 0.3f, kFrame + 1e-4f);
    // 0.3 s are 15 frames of 0.02 s, so a gap of 14 to 16 frames passes.
    EXPECT_NEAR((shots[2] - shots[1]) * kFrame, 0.3f, kFrame + 1e-4f);
    EXPECT_EQ(player->AimingTarget(), target.TargetTransform());
    // The third shot comes by about frame 61, or 1.2 s, so the first casing still has most of its
    // 5 s left.
    EXPECT_EQ(Casings(), 3) << "one casing per shot, each alive for 5 s";
    EXPECT_EQ(glm::vec3(glowImage->GetColor()), glm::vec3(1, 1, 1)) << "a white glow per shot";
    for (const RecordingAudio::Sfx& sfx : audio->sfx) {
        // The recording holds other sounds as well; only the shots are held to the first clip at
        // normal pitch.
        if (sfx.type != SfxClipType::PlayerShoot) continue;
        EXPECT_EQ(sfx.index, 0);
        EXPECT_EQ(sfx.pitch, 1.0f);
    }
    EXPECT_EQ(target.ShootingRadius()->GetMaterial(), enemyConfig->active);
}

TEST_F(PlayerTest, SteeringFiresNothingButStillMarksTheTargetsInSight) {
    EnemyView& seen = AddTarget({0, 0, 8});
    EnemyView& behind = AddTarget({0, 0, -4});
    StartLevel();
    stick->Steer({0, 1});
    // Four times the 0.5 s blend, so a player who aimed while walking would have fired by now.
    Seconds(2);
    EXPECT_EQ(audio->Count(SfxClipType::PlayerShoot), 0);
    EXPECT_EQ(Bullets(), 0);
    EXPECT_FALSE(player->IsAiming());
    // The view and the model must agree: a target in sight is marked, yet it is not passed to the
    // model as something to shoot at.
    EXPECT_FALSE(model->HasTarget()->Value());
    EXPECT_EQ(seen.ShootingRadius()->GetMaterial(), enemyConfig->active);
    EXPECT_EQ(behind.ShootingRadius()->GetMaterial(), enemyConfig->neutral);
}

// `expected` is an index into `targets`, and `wallBeforeFirst` puts a wall between the player and
// the target at index 0.
struct NearestCase {
    const char* name;
    std::vector<glm::vec3> targets;
    bool wallBeforeFirst;
    int expected;
};

class NearestTargetTest : public PlayerWorld, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestTargetTest, TheNearestVisibleTargetIsAimedAt) {
    const NearestCase& c = GetParam();
    std::vector<EnemyView*> targets;
    for (const glm::vec3& at : c.targets) targets.push_back(&AddTarget(at));
    // The wall stands halfway to the first target. For a player at the origin that is z = 1.5,
    // where the line to (3, 0, 5) passes x = 0.9, outside the wall's half width of 0.6, so only
    // the nearer target is hidden.
    if (c.wallBeforeFirst)
        Wall((c.targets[0] + player->Position()) * 0.5f + glm::vec3(0, 1, 0), {1.2f, 2, 0.3f});
    StartLevel();
    Frames(3);
    EXPECT_EQ(player->AimingTarget(), targets[static_cast<std::size_t>(c.expected)]->TargetTransform());
}

// The nearer target appears once first and once second, so list order alone cannot pass both
// cases. At an equal distance the later one wins, which means a tie replaces the choice made so
// far.
INSTANTIATE_TEST_SUITE_P(
    Distances, NearestTargetTest,
    ::testing::Values(NearestCase{"NearerFirst", {{1, 0, 3}, {-1, 0, 5}}, false, 0},
                      NearestCase{"NearerSecond", {{-1, 0, 5}, {1, 0, 3}}, false, 1},
                      NearestCase{"TieGoesToTheLater", {{-2, 0, 4}, {2, 0, 4}}, false, 1},
                      NearestCase{"HiddenNearerOneIsSkipped", {{0, 0, 3}, {3, 0, 5}}, true, 1}),
    [](const ::testing::TestParamInfo<NearestCase>& info) { return info.param.name; });

TEST_F(PlayerTest, ADeadTargetIsDroppedForTheNextNearest) {
    EnemyView& near = AddTarget({1, 0, 3});
    EnemyView& far = AddTarget({-1, 0, 6});
    StartLevel();
    Frames(2);
    // Confirms the starting choice, so that the change to the far target can only come from the
    // death.
    ASSERT_EQ(player->AimingTarget(), near.TargetTransform());
    near.TriggerDeath();
    Frames(2);
    EXPECT_EQ(player->AimingTarget(), far.TargetTransform());
    far.TriggerDeath();
    Frames(2);
    EXPECT_FALSE(player->IsAiming());
}

TEST_F(PlayerTest, AnEnemyBulletTakesOneLifeGlowsRedAndShakesTheCamera) {
    EnemyView& shooter = AddTarget({0, 0, 5});
    // The fields are rate of fire, lives, default damage and stealth multiplier, so this player
    // has 3 lives.
    StartLevel({0.3f, 3, 1, 2});
    stick->Steer({1, 0});  // no shots of its own to muddle the glow
    Frames(1);
    stick->Release();
    stick->Steer({0, -1});
    Frames(1);
    // The bullet starts 1.5 m in front of the shooter, on the player's side, and is aimed at where
    // the player's target point is now.
    Shoot(&shooter, {0, 1.25f, 3.5f}, player->TargetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return model->Life()->Value() < 3; }, 1));
    EXPECT_EQ(model->Life()->Value(), 2);
    EXPECT_EQ(player->Life, 2);
    EXPECT_EQ(GlowColor(), glm::vec3(1, 0, 0));
    ASSERT_EQ(camera->shakes.size(), 1u);
    EXPECT_EQ(camera->shakes[0], std::make_pair(true, false));
    // 2 of 3 lives left fill the bar to two thirds.
    EXPECT_NEAR(player->CharacterView().HealthBarView()->Value(), 2.0f / 3.0f, 1e-6f);
    EXPECT_TRUE(player->IsAlive());
}

TEST_F(PlayerTest, TheLastLifeDropsTheCharacterAsARagdollAndItFiresNoMore) {
    EnemyView& shooter = AddTarget({0, 0, 5});
    StartLevel({0.3f, 1, 1, 2});
    const std::vector<int> firstShot = ShotFrames(1, 100);
    // Proves that this player was firing before its death, so the silence checked later means
    // something.
    ASSERT_EQ(firstShot.size(), 1u);
    Shoot(&shooter, {0.5f, 1.25f, 2.5f}, player->TargetTransform()->Position());
    ASSERT_TRUE(RunUntil([&] { return !player->IsAlive(); }, 1));
    EXPECT_EQ(model->Life()->Value(), 0);
    // Death hands the body over to physics: the controller and the animator are off so that they
    // no longer drive it, and the ragdoll's bodies turn dynamic with their colliders on.
    CharacterView& view = player->CharacterView();
    EXPECT_TRUE(view.CharacterRagDoll()->IsEnabled());
    EXPECT_FALSE(view.CharacterController()->Enabled());
    EXPECT_FALSE(view.Animator()->Enabled());
    for (const auto& body : view.CharacterRagDoll()->Rigidbodies()) EXPECT_FALSE(body->IsKinematic());
    for (const auto& collider : view.CharacterRagDoll()->Colliders()) EXPECT_TRUE(collider->Enabled());
    EXPECT_FALSE(view.HealthBarView()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(audio->stepsPlaying);
    const glm::vec3 lying = player->Position();

    const int shots = audio->Count(SfxClipType::PlayerShoot);
    // At 0.3 s between shots a living player would fire about six times in these 2 s.
    Seconds(2);
    EXPECT_EQ(audio->Count(SfxClipType::PlayerShoot), shots);
    stick->Steer({1, 0});
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(player->Position(), lying), 0.0f, 1e-4f) << "a dead character does not walk";
    EXPECT_FALSE(audio->stepsPlaying) << "no footsteps for a dead character";
    // Aimed 0.3 m above the player's position, low enough for a body that lies on the ground. The
    // count of shakes stays at the one from the fatal hit.
    Shoot(&shooter, {0.5f, 1.25f, 2.5f}, player->Position() + glm::vec3(0, 0.3f, 0));
    Seconds(0.5f);
    EXPECT_EQ(model->Life()->Value(), 0);
    EXPECT_EQ(camera->shakes.size(), 1u) << "hits on a dead character do nothing";
}

TEST_F(PlayerTest, EndingTheSceneStopsTheFootsteps) {
    StartLevel();
    stick->Steer({1, 0});
    Frames(3);
    // Without this check the test would also pass if the footsteps had never started.
    ASSERT_TRUE(audio->stepsPlaying);
    EndLevel();
    EXPECT_FALSE(audio->stepsPlaying);
}

TEST_F(PlayerTest, TheViewFiresNothingWhileNotAiming) {
    StartLevel();
    // Calls the view directly, past the model's own conditions. No target was added, so the player
    // is not aiming, and the view must refuse both the bullet and the casing.
    player->Fire();
    Frames(1);
    EXPECT_EQ(Bullets(), 0);
    EXPECT_EQ(Casings(), 0);
}

}  // namespace
}  // namespace qf::gameplaytesting
