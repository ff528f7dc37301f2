/*
 * Follows bullets from the shot to their effect on an enemy's life, state, cone, sounds, damage
 * text and camera shake. The tests place the player and enemies with LoadLevel, fire with ShootAt
 * or FireBullet, and run the loop until life drops or a set time passes. Effects are read from the
 * model, the view and the recording doubles for text, audio and camera. Life starts at 5 here, a
 * stealth hit takes 3 and an ordinary one 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/loop/Phase.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "tests/game/gameplay/enemies/EnemyWorld.h"

namespace qf::enemytesting {
namespace {

// Readers shared by the scenario tests; without an index they refer to the first enemy.
class EnemyScenarioTest : public EnemyWorld {
  protected:
    float Life(std::size_t index = 0) const { return Presenter(index).Model()->Life()->Value(); }

    // A raw pointer for comparing identity with the configured materials. It does not keep the
    // material alive.
    const engine::render::Material* ConeMaterial(std::size_t index = 0) const {
        return Enemy(index).LineOfSightView()->Renderer()->SharedMaterial().get();
    }

    bool QuestionMarkShown(std::size_t index = 0) const { return Enemy(index).QuestionMark()->ActiveSelf(); }
};

TEST_F(EnemyScenarioTest, EveryEnemyStartsPatrollingWithItsBlueConeAndNoQuestionMark) {
    // Different headings, so the starting state is shown not to depend on where an enemy faces.
    LoadLevel({0, 0, -10}, 0, {{{-4, 0, 6}, 0}, {{4, 0, 6}, 90}});
    Frames(3);
    ASSERT_EQ(Pool()->EnemyViews().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(State(i), EnemyState::Patrol);
        EXPECT_EQ(ConeMaterial(i), enemyConfig->LineOfSightMaterialBlue().get());
        EXPECT_FALSE(QuestionMarkShown(i));
        EXPECT_FALSE(Enemy(i).IsAiming());
    }
}

// Behind the enemy, out of its cone: the player's shot is a stealth hit.
class EnemyHitTest : public EnemyScenarioTest {
  protected:
    // A failed assertion in SetUp makes the framework skip the test body, so no hit test runs with
    // an enemy that has already left patrol.
    void SetUp() override {
        LoadLevel({0, 0, 0}, 0, {{{0, 0, 6}, 0}, {{6, 0, 6}, 0}});
        Frames(3);
        ASSERT_EQ(State(), EnemyState::Patrol);
    }

    // Pass the life the enemy has before the shot. Returns false if no drop is seen within the
    // limit, so callers assert on it before reading any effects.
    bool HitLands(std::size_t index, float lifeBefore) {
        return RunUntil([&] { return Life(index) < lifeBefore; }, 2);
    }
};

TEST_F(EnemyHitTest, AStealthHitDealsStealthDamageInRedWithTheHitSoundAndStartsTheAttack) {
    // Taken before the shot, as the place where the damage text must appear.
    const glm::vec3 bar = Enemy().CharacterView().HealthBarView()->GetTransform().Position();
    ShootAt(Enemy());
    ASSERT_TRUE(HitLands(0, 5));

    // 5 - 3 = 2, which also gives the bar value 2 / 5 = 0.4 checked below.
    EXPECT_FLOAT_EQ(Life(), 2);
    ASSERT_EQ(texts->spawned.size(), 1u);
    EXPECT_EQ(texts->spawned[0].Text, "-3!");
    EXPECT_EQ(texts->spawned[0].Tint, Color(1, 0, 0, 1));
    EXPECT_LT(glm::length(texts->spawned[0].Position - bar), 1e-3f);
    ASSERT_EQ(audio->Of(SfxClipType::CharacterHit).size(), 1u);
    EXPECT_EQ(audio->Of(SfxClipType::CharacterHit)[0].Index, 1);
    EXPECT_FLOAT_EQ(audio->Of(SfxClipType::CharacterHit)[0].Pitch, 1);
    ASSERT_EQ(camera->shakes.size(), 1u);
    EXPECT_FALSE(camera->shakes[0].IsPlayer);
    EXPECT_TRUE(camera->shakes[0].StealthHit);
    EXPECT_NE(Enemy().CharacterView().FlashTween(), nullptr);
    EXPECT_FLOAT_EQ(Enemy().CharacterView().HealthBarView()->Value(), 2.0f / 5.0f);
    // The loop stops as soon as life has dropped, so the change to attack must have happened by
    // then.
    EXPECT_EQ(State(), EnemyState::Attack);
    EXPECT_EQ(ConeMaterial(), enemyConfig->LineOfSightMaterialRed().get());
    EXPECT_TRUE(Enemy().IsAiming());

    // Attacking, the next hit is an ordinary one and the state stays.
    Frames(5);
    ShootAt(Enemy());
    // The enemy is now at 2, so that is the value to fall below; an ordinary hit leaves 2 - 1 = 1.
    ASSERT_TRUE(HitLands(0, 2));
    EXPECT_FLOAT_EQ(Life(), 1);
    ASSERT_EQ(texts->spawned.size(), 2u);
    EXPECT_EQ(texts->spawned[1].Text, "-1");
    EXPECT_EQ(texts->spawned[1].Tint, Color(1, 1, 1, 1));
    // Still one: the ordinary hit adds no sound of this type.
    EXPECT_EQ(audio->Of(SfxClipType::CharacterHit).size(), 1u);
    EXPECT_FALSE(camera->shakes[1].StealthHit);
    EXPECT_EQ(State(), EnemyState::Attack);
}

TEST_F(EnemyHitTest, AfterThePlayerDiedAHitOnAPatrollingEnemyIsOrdinary) {
    // Set before the shot. Position and patrol state match the stealth test, so the dead player
    // alone makes this hit ordinary: 5 - 1 = 4.
    playerModel->life->Set(0);
    ShootAt(Enemy());
    ASSERT_TRUE(HitLands(0, 5));
    EXPECT_FLOAT_EQ(Life(), 4);
    ASSERT_EQ(texts->spawned.size(), 1u);
    EXPECT_EQ(texts->spawned[0].Text, "-1");
    EXPECT_EQ(texts->spawned[0].Tint, Color(1, 1, 1, 1));
    EXPECT_TRUE(audio->Of(SfxClipType::CharacterHit).empty());
    EXPECT_EQ(State(), EnemyState::Attack);
}

TEST_F(EnemyHitTest, AnEnemysBulletDoesNotHurtAnotherEnemy) {
    // Starts beside the second enemy, on the side of the first, and flies at the first one's
    // target point.
    FireBullet(Enemy(1), Enemy(1).Position() + glm::vec3(-0.5f, 1.3f, 0),
               Enemy(0).TargetTransform()->Position());
    // Nothing is expected to happen, so there is no condition to wait for and a fixed time is run
    // instead.
    Seconds(1);
    EXPECT_FLOAT_EQ(Life(0), 5);
    EXPECT_EQ(State(0), EnemyState::Patrol);
    EXPECT_TRUE(texts->spawned.empty());
    EXPECT_TRUE(camera->shakes.empty());
}

TEST_F(EnemyHitTest, AHitIsAppliedWhenThePhysicsEventsAreDeliveredNotDuringTheStep) {
    struct Reading {
        float afterStep = 0;
        float afterEvents = 0;
    };
    std::vector<Reading> frames;
    // Both handlers use a large order value so that they read life late in their phase, after its
    // other work.
    auto afterStep = loop.AddHandler(engine::loop::Phase::FixedUpdate, 1'000'000, [&] {
        frames.push_back({});
        frames.back().afterStep = Life();
    });
    auto afterEvents = loop.AddHandler(engine::loop::Phase::PhysicsEvents, 1'000'000, [&] {
        // Events may be delivered before the first recorded step, when there is no reading to
        // complete.
        if (!frames.empty()) frames.back().afterEvents = Life();
    });
    ShootAt(Enemy());
    ASSERT_TRUE(HitLands(0, 5));
    // The handlers hold references to the local vector, so they are removed before it goes out of
    // scope.
    afterStep->Dispose();
    afterEvents->Dispose();
    ASSERT_FALSE(frames.empty());
    // The frame of the hit: the step saw the enemy untouched, the delivered event hurt it.
    EXPECT_FLOAT_EQ(frames.back().afterStep, 5);
    EXPECT_FLOAT_EQ(frames.back().afterEvents, 2);
}

}  // namespace
}  // namespace qf::enemytesting
