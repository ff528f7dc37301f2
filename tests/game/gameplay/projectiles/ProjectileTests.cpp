/*
 * Fires bullets and drops casings in a running physics world, then checks what they hit, whom they
 * hurt and when they disappear. Shoot returns a bullet that the tests hold through a Handle, which
 * turns false once the bullet is removed, so its end can be watched safely across frames. Hits are
 * counted by subscribing to a character's OnHit before the shot. Time passes just through Frames,
 * Seconds and RunUntil, so limits such as five seconds are checked from both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/character/CharacterRagDoll.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponView.h"
#include "tests/game/gameplay/character/GameplayWorld.h"

namespace qf::gameplaytesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;

// The bullet template with its sweep radius left at the component's own default.
constexpr const char* kWideBullet = R"({"objects": [{
  "name": "WideBullet", "tag": "Missile",
  "components": [{"type": "Rigidbody", "fields": {"_useGravity": false}}, {"type": "ProjectileView"}]
}]})";

class ProjectileTest : public GameplayWorld {
  protected:
    ProjectileTest() {
        Write("templates/test/WideBullet.json", kWideBullet);
        // The box is 1 high and centred at -0.5, which puts the floor's surface at y 0, where the
        // characters are spawned.
        Wall({0, -0.5f, 0}, {30, 1, 30}, "Floor");
    }

    // Objects of that name that hang from no parent.
    int LooseObjects(const std::string& name) const {
        int count = 0;
        for (std::size_t i = 0; i < manager->GetActiveScene()->RootCount(); ++i) {
            const GameObject& root = *manager->GetActiveScene()->GetRootGameObjects()[i];
            // A destroyed root can still be listed, so it is left out of the count.
            count += root.Name() == name && !root.IsDestroyed() ? 1 : 0;
        }
        return count;
    }

    // Counts the hit pulses of a character.
    struct HitCounter {
        int hits = 0;
        engine::rx::DisposablePtr subscription;
    };
    // The counter lives on the heap because the callback keeps its raw address, which stays the
    // same when the unique_ptr is returned. The caller must hold on to the result for as long as
    // the character may be hit.
    std::unique_ptr<HitCounter> CountHits(AbstractCharacter& character) {
        auto counter = std::make_unique<HitCounter>();
        counter->subscription =
            character.OnHit()->Subscribe([raw = counter.get()](const engine::rx::Unit&) { ++raw->hits; });
        return counter;
    }
};

// The wall is 0.2 thick and centred at z 3, so its near face is at 2.9.
TEST_F(ProjectileTest, ASweepThatMeetsAWallRemovesTheBulletInThatStepAndLeavesItsTrailToFade) {
    Wall({0, 1, 3}, {4, 2, 0.2f});
    Handle<ProjectileView> bullet(Shoot(nullptr, {0, 1, 0}, {0, 1, 3}));
    float lastZ = 0;
    int frames = 0;
    // The position is noted before each frame because the bullet can no longer be asked once the
    // frame has removed it. The limit of 50 frames ends the loop if it never hits.
    while (bullet && frames < 50) {
        lastZ = bullet->GetTransform().Position().z;
        ASSERT_FALSE(bullet->HasHit()) << "a bullet that hit is gone by the end of its frame";
        Frames(1);
        ++frames;
    }
    ASSERT_FALSE(bullet) << "the bullet is removed";
    EXPECT_LT(lastZ, 2.9f) << "it never passed the wall";
    EXPECT_EQ(LooseObjects("Trail"), 1) << "the trail stays, detached";
    EXPECT_EQ(LooseObjects("Impact"), 1);
    // The two leftovers have different lifetimes: the trail is gone after 2.1 seconds, the impact
    // after 3.6 at the latest.
    Seconds(2.1f);
    EXPECT_EQ(LooseObjects("Trail"), 0);
    Seconds(1.5f);
    EXPECT_EQ(LooseObjects("Impact"), 0);
}

// The flag says whether a bullet from this template should be stopped by a wall beside its path.
struct RadiusCase {
    const char* name;
    const char* file;
    bool hits;
};

class SweepRadiusTest : public ProjectileTest, public ::testing::WithParamInterface<RadiusCase> {};

// The wall is centred at x 1.8 and 2 wide, so it begins at x 0.8 while the bullet flies along x 0.
// A sweep of radius 1 touches it, and the narrower authored bullet passes.
TEST_P(SweepRadiusTest, WithoutASphereColliderTheSweepHasTheColliderRadius) {
    // A wall across the flight path whose edge stops 0.8 short of the bullet's line.
    Wall({1.8f, 1.5f, 4}, {2, 3, 0.2f});
    Handle<ProjectileView> bullet(Shoot(nullptr, {0, 1.5f, 0}, {0, 1.5f, 10}, 1500, GetParam().file));
    Seconds(0.5f);
    // Half a second is far below the five-second lifetime, so a bullet that is gone by now must
    // have hit the wall.
    EXPECT_EQ(!bullet, GetParam().hits);
}

// GoogleTest appends these names to the test's name, so they must be unique and consist of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Bullets, SweepRadiusTest,
    ::testing::Values(RadiusCase{"DefaultRadiusOne", "templates/test/WideBullet.json", true},
                      RadiusCase{"AuthoredBullet", "templates/gameplay/Bullet.json", false}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return info.param.name; });

// The aim is steeply upwards, away from the floor, so that age alone can end the flight. The
// checks fall at 4.9 and 5.1 seconds.
TEST_F(ProjectileTest, ABulletThatMeetsNothingIsRemovedAfterFiveSeconds) {
    Handle<ProjectileView> bullet(Shoot(nullptr, {0, 1, 0}, {0, 50, 1}));
    Seconds(4.9f);
    EXPECT_TRUE(bullet);
    Seconds(0.2f);
    EXPECT_FALSE(bullet);
}

// Two rules are at work: the shooter's own volume does not stop the bullet, which starts inside
// it, and another enemy in its path takes no hit from it.
TEST_F(ProjectileTest, ACharacterIgnoresItsOwnBulletsAndEnemiesNeverHurtEachOther) {
    auto& shooter = *Spawn("templates/test/Target.json", {0, 0, 0}).GetComponent<EnemyView>();
    auto& other = *Spawn("templates/test/Target.json", {0, 0, 4}).GetComponent<EnemyView>();
    auto shooterHits = CountHits(shooter);
    auto otherHits = CountHits(other);
    Wall({0, 1, 8}, {4, 2, 0.2f});

    // From inside its own hit volume, out through it towards the other enemy.
    Handle<ProjectileView> own(Shoot(&shooter, {0, 1.2f, 0}, {0, 1.2f, 4}));
    Seconds(0.5f);
    EXPECT_FALSE(own) << "it stops at the first thing it meets";
    EXPECT_EQ(shooterHits->hits, 0) << "its own bullet";
    EXPECT_EQ(otherHits->hits, 0) << "a bullet of its own side";
    EXPECT_TRUE(shooter.IsAlive());
    // The direction is still the zero vector, so the bullet's passage through its shooter left no
    // trace there either.
    EXPECT_EQ(shooter.LastHitDirection(), glm::vec3(0.0f));
}

// Three shots cover player against enemy, enemy against player, and a bullet without a shooter.
// Each aimed shot starts 0.8 in front of its shooter, at z -2.2 or 2.2.
TEST_F(ProjectileTest, TheHitReachesTheCharacterStruckBeforeTheBulletGoes) {
    auto& player = *Spawn("templates/characters/Player.json", {0, 0, -3}).GetComponent<PlayerView>();
    auto& target = *Spawn("templates/test/Target.json", {0, 0, 3}).GetComponent<EnemyView>();
    auto targetHits = CountHits(target);
    auto playerHits = CountHits(player);

    Handle<ProjectileView> shot(Shoot(&player, {0, 1.2f, -2.2f}, {0, 1.2f, 3}));
    Seconds(0.5f);
    EXPECT_FALSE(shot);
    EXPECT_EQ(targetHits->hits, 1) << "the player's bullet on an enemy";
    // The bullet is already gone here, so the direction must have been stored on the character at
    // the moment of the hit.
    EXPECT_NEAR(target.LastHitDirection().z, 1.0f, 1e-3f) << "kept from the bullet at the hit";

    Handle<ProjectileView> back(Shoot(&target, {0, 1.2f, 2.2f}, {0, 1.2f, -3}));
    Seconds(0.5f);
    EXPECT_FALSE(back);
    EXPECT_EQ(playerHits->hits, 1) << "an enemy's bullet on the player";

    // The counter carries on from the first shot, so this hit takes it from 1 to 2.
    Handle<ProjectileView> stray(Shoot(nullptr, {0, 1.2f, 0}, {0, 1.2f, 3}));
    Seconds(0.5f);
    EXPECT_EQ(targetHits->hits, 2) << "a bullet of no side hurts anyone";
}

// The shot flies along +x and is removed before the death is triggered, so the push has to come
// from the stored hit direction and not from the bullet.
TEST_F(ProjectileTest, TheDeathPushFollowsTheKillingBulletAfterItHasGone) {
    auto& target = *Spawn("templates/test/Target.json", {0, 0, 0}).GetComponent<EnemyView>();
    Frames(2);
    Handle<ProjectileView> shot(Shoot(nullptr, {-3, 1.2f, 0}, {0, 1.2f, 0}));
    // RunUntil reports whether the condition came true within the limit; without the assertion a
    // bullet still in flight would make the rest meaningless.
    ASSERT_TRUE(RunUntil([&] { return !shot; }, 1));
    Frames(2);
    ASSERT_EQ(target.LastProjectileHit(), nullptr) << "the bullet is gone";
    target.TriggerDeath();
    Frames(1);
    auto* head = target.CharacterView().CharacterRagDoll()->Rigidbodies()[2].Get();
    ASSERT_NE(head, nullptr);
    // The flight has no z part, so the body should gain speed along x and almost none along z.
    EXPECT_GT(head->Velocity().x, 0.5f) << "pushed along the bullet's flight, +x";
    EXPECT_NEAR(head->Velocity().z, 0.0f, 0.3f);
}

// The dead guard stands at z 0, right between the player at -3 and the living guard at 4, so the
// shot must cross its hit volume to score.
TEST_F(ProjectileTest, ADeadGuardLetsThePlayersShotThroughToTheLivingOneBehindIt) {
    auto& player = *Spawn("templates/characters/Player.json", {0, 0, -3}).GetComponent<PlayerView>();
    auto& dead = *Spawn("templates/test/Target.json", {0, 0, 0}).GetComponent<EnemyView>();
    auto& living = *Spawn("templates/test/Target.json", {0, 0, 4}).GetComponent<EnemyView>();
    auto deadHits = CountHits(dead);
    auto livingHits = CountHits(living);
    Frames(2);
    dead.TriggerDeath();
    Seconds(2);  // the body has fallen: only its hit volume still stands in the line

    Handle<ProjectileView> shot(Shoot(&player, {0, 1.2f, -2.2f}, {0, 1.2f, 4}));
    ASSERT_TRUE(RunUntil([&] { return !shot; }, 1));
    EXPECT_EQ(livingHits->hits, 1) << "the shot reaches the living guard";
    EXPECT_EQ(deadHits->hits, 0);
    // A hit by itself does not kill the view; in these tests a character dies through an explicit
    // TriggerDeath.
    EXPECT_TRUE(living.IsAlive());
}

struct CasingCase {
    const char* name;
    const char* floorTag;
    int sounds;
};

// Built on GameplayWorld directly, without the tagged floor that ProjectileTest lays, so that each
// case can lay a floor with its own tag.
class CasingTest : public GameplayWorld, public ::testing::WithParamInterface<CasingCase> {};

TEST_P(CasingTest, ACasingPlaysOneShellSoundOnTheFloorOnly) {
    Wall({0, -0.5f, 0}, {10, 1, 10}, GetParam().floorTag);
    GameObject& casing = Spawn("templates/gameplay/Casing.json", {0, 1.5f, 0}, {30, 0, 20});
    // The casing gets its physics and the recording audio service before the push. VelocityChange
    // sets the toss independently of the body's mass.
    casing.GetComponent<BulletCasingView>()->EnablePhysics(true, audio);
    casing.GetComponent<engine::physics::Rigidbody>()->AddForce({1, 3, 0},
                                                                engine::physics::ForceMode::VelocityChange);
    // Three seconds give the casing time to land and bounce, and a single sound is expected
    // however often it touches the floor.
    Seconds(3);
    EXPECT_EQ(audio->Count(SfxClipType::Shells), GetParam().sounds);
    for (const RecordingAudio::Sfx& sfx : audio->sfx) {
        EXPECT_TRUE(sfx.index == 0 || sfx.index == 1);
        EXPECT_EQ(sfx.pitch, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, CasingTest,
                         ::testing::Values(CasingCase{"Floor", "Floor", 1},
                                           CasingCase{"OtherGround", "Untagged", 0}),
                         [](const ::testing::TestParamInfo<CasingCase>& info) { return info.param.name; });

TEST_F(ProjectileTest, EachShotEjectsOneFreeCasingThatGoesAfterFiveSeconds) {
    auto& player = *Spawn("templates/characters/Player.json").GetComponent<PlayerView>();
    Frames(2);
    WeaponView& pistol = *player.CharacterView().CharacterWeaponView()->SelectedWeapon();
    player.SpawnCasing();
    Frames(1);
    // The weapon's own casing is inactive and is not found by this search, so the one result must
    // be the ejected copy.
    std::vector<BulletCasingView*> live = manager->FindObjectsOfType<BulletCasingView>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->GetTransform().Parent(), nullptr);
    EXPECT_NE(live[0], pistol.BulletCasingView());
    EXPECT_FALSE(pistol.BulletCasingView()->GetGameObject().ActiveSelf()) << "the template stays put";
    // The copy has to be a moving body, or it would hang in the air where it was ejected.
    EXPECT_FALSE(live[0]->Rigidbody()->IsKinematic());
    // One frame has already passed, so this check falls just under five seconds and the next one
    // just over. The pointers in the list must not be used after that.
    Seconds(4.8f);
    EXPECT_EQ(Casings(), 1);
    Seconds(0.3f);
    EXPECT_EQ(Casings(), 0);
}

}  // namespace
}  // namespace qf::gameplaytesting
