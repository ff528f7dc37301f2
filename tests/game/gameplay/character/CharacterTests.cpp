/*
 * Runs characters loaded from templates in a physics world and checks their movement, aiming,
 * hits, death, health bar and flash. The fixture lays a floor, spawns an enemy target at the
 * origin and counts its hits; a test then acts on the target or on a player it spawns, and steps
 * frames where physics, triggers or timers have to take effect. The sphere cap tests need no
 * world, but they draw from the shared random generator and so set its seed first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Material.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/character/CharacterRagDoll.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponView.h"
#include "tests/game/gameplay/character/GameplayWorld.h"

namespace qf::gameplaytesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;

class CharacterTest : public GameplayWorld {
  protected:
    CharacterTest() {
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the characters
        // are spawned.
        Wall({0, -0.5f, 0}, {30, 1, 30}, "Floor");
        target = Spawn("templates/test/Target.json").GetComponent<EnemyView>();
        hits = target->OnHit()->Subscribe([this](const engine::rx::Unit&) { ++hitCount; });
        Frames(2);
    }

    // Counts scene roots by exact name, so a copy placed under a parent would be missed. Objects
    // already marked as destroyed but still listed are left out.
    int Bloods() const {
        int count = 0;
        for (GameObject* root : manager->GetActiveScene()->GetRootGameObjects())
            count += root->Name() == "Blood" && !root->IsDestroyed() ? 1 : 0;
        return count;
    }

    EnemyView* target = nullptr;
    int hitCount = 0;
    engine::rx::DisposablePtr hits;
};

struct SpeedCase {
    float speed;
    float playback;
};

TEST_F(CharacterTest, TheControllersHorizontalSpeedDrivesTheRunAnimation) {
    // RunningSpeedConstant is 4.
    const SpeedCase cases[] = {{0, 1}, {4, 1}, {2, 0.5f}, {6, 1.5f}};
    engine::physics::CharacterController& controller = *target->CharacterView().CharacterController();
    engine::anim::Animator& animator = *target->CharacterView().Animator();
    for (const SpeedCase& c : cases) {
        // Moving by speed × frame time in one call gives the controller that horizontal speed. The
        // small downward part keeps it on the floor and must not show in the result.
        controller.Move(glm::vec3(0, -0.01f, c.speed * kFrame));
        target->CharacterSpeed();
        EXPECT_NEAR(animator.GetFloat("Speed"), c.speed, 1e-3f) << c.speed;
        // Playback is speed / 4, so 2 gives 0.5 and 6 gives 1.5, but standing still plays at 1,
        // since 0 would freeze the animation.
        EXPECT_NEAR(animator.Speed(), c.playback, 1e-3f) << c.speed;
    }
}

TEST_F(CharacterTest, AimingTurnsTheRootAboutTheVerticalAxisOnly) {
    GameObject& point = manager->CreateGameObject("Point");
    // Without the height the direction is (3, 0, 4), of length 5, which gives the expected (0.6,
    // 0, 0.8).
    point.GetTransform().SetPosition({3, 5, 4});
    target->SetAimingTarget(Handle<engine::scene::Transform>(point.GetTransform()));
    EXPECT_TRUE(target->IsAiming());
    target->CharacterAiming();
    const glm::vec3 forward = target->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 0.6f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.8f, 1e-5f);
    target->SetAimingTarget(nullptr);
    EXPECT_FALSE(target->IsAiming());
    EXPECT_EQ(target->AimingTarget(), nullptr);
}

TEST_F(CharacterTest, OnlyAMissileHitsButWhateverEntersIsRemembered) {
    GameObject& trigger = manager->CreateGameObject("ElevatorTrigger");
    trigger.SetTag("Elevator");
    // The queued contact is delivered during a frame, so each check needs a Frames call first.
    manager->QueueTriggerEnter(target->GetGameObject(), trigger);
    Frames(1);
    EXPECT_EQ(target->LastProjectileHit(), &trigger.GetTransform());
    EXPECT_EQ(hitCount, 0);
    EXPECT_EQ(Bloods(), 0);

    GameObject& missile = manager->CreateGameObject("Missile");
    missile.SetTag("Missile");
    missile.GetTransform().SetPosition({0, 1, 0});
    // From (0, 1, 0) towards (1, 1, 0) makes the missile face along +x, the hit direction expected
    // below.
    missile.GetTransform().LookAt({1, 1, 0});
    manager->QueueTriggerEnter(target->GetGameObject(), missile);
    Frames(1);
    EXPECT_EQ(hitCount, 1);
    EXPECT_EQ(Bloods(), 1) << "a blood copy at the hit";
    EXPECT_NEAR(target->LastHitDirection().x, 1.0f, 1e-5f) << "a bare missile's facing is its flight";
    Seconds(2.1f);
    EXPECT_EQ(Bloods(), 0) << "the copy goes after 2 s";

    target->TriggerDeath();
    // The same missile that scored before, so only the death can explain why the count stays at 1.
    manager->QueueTriggerEnter(target->GetGameObject(), missile);
    Frames(1);
    EXPECT_EQ(hitCount, 1) << "a dead character takes no hits";
    EXPECT_EQ(Bloods(), 0);
}

TEST_F(CharacterTest, DeathStopsDropsTheAimAndHandsTheBodyToTheRagdoll) {
    GameObject& point = manager->CreateGameObject("Point");
    point.GetTransform().SetPosition({0, 1, 5});
    target->SetAimingTarget(Handle<engine::scene::Transform>(point.GetTransform()));
    target->TriggerDeath();
    CharacterView& view = target->CharacterView();
    EXPECT_FALSE(target->IsAlive());
    EXPECT_FALSE(target->IsAiming());
    EXPECT_FALSE(view.CharacterController()->Enabled());
    EXPECT_FALSE(view.Animator()->Enabled());
    EXPECT_TRUE(view.CharacterRagDoll()->IsEnabled());
    // A kinematic body ignores gravity, so every part has to be released for the ragdoll to fall.
    for (const auto& body : view.CharacterRagDoll()->Rigidbodies()) EXPECT_FALSE(body->IsKinematic());
    for (const auto& collider : view.CharacterRagDoll()->Colliders()) EXPECT_TRUE(collider->Enabled());
    // Index 0 is the hips, which the target template lists first. The height is read before a
    // frame runs, so it is the starting point of the fall.
    const float hips = view.CharacterRagDoll()->Rigidbodies()[0]->Position().y;
    Seconds(1.5f);
    EXPECT_LT(view.CharacterRagDoll()->Rigidbodies()[0]->Position().y, hips - 0.3f) << "the body falls";
}

TEST_F(CharacterTest, ThePlayersWeaponDropsWithIt) {
    // Spawned 3 units aside, clear of the target at the origin.
    auto& player = *Spawn("templates/characters/Player.json", {3, 0, 0}).GetComponent<PlayerView>();
    Frames(2);
    WeaponView& pistol = *player.CharacterView().CharacterWeaponView()->SelectedWeapon();
    auto* body = pistol.GetComponent<engine::physics::Rigidbody>();
    ASSERT_TRUE(body->IsKinematic()) << "held, its physics is off";
    player.TriggerDeath();
    // No frame has run since the death: the weapon is released within TriggerDeath itself.
    EXPECT_FALSE(body->IsKinematic());
    const float held = pistol.GetTransform().Position().y;
    Seconds(1);
    EXPECT_LT(pistol.GetTransform().Position().y, held - 0.5f);
}

TEST_F(CharacterTest, TheHealthBarShowsTheFractionOfLife) {
    auto& player = *Spawn("templates/characters/Player.json", {3, 0, 0}).GetComponent<PlayerView>();
    Frames(1);
    HealthBarView& bar = *player.CharacterView().HealthBarView();
    // The fill's width before any change serves as the full width; one life of three must then
    // show a third of it.
    const float full = bar.GetGameObject().GetTransform().Find("Fill")->LocalScale().x;
    bar.SetValue(1, 3);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f / 3.0f);
    EXPECT_NEAR(bar.GetGameObject().GetTransform().Find("Fill")->LocalScale().x, full / 3, 1e-6f);
    bar.SetValue(0, 3);
    EXPECT_FLOAT_EQ(bar.Value(), 0.0f);
    bar.SetValue(3, 3);
    EXPECT_FLOAT_EQ(bar.Value(), 1.0f);
    EXPECT_NEAR(bar.GetGameObject().GetTransform().Find("Fill")->LocalScale().x, full, 1e-6f);
    bar.SetVisible(false);
    EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
}

TEST_F(CharacterTest, AFlashLightsTheBodyUpInTheColourAndBackToBlack) {
    CharacterView& view = target->CharacterView();
    engine::render::Material& material = view.MeshRenderer()->GetMaterial();
    // Starting from a grey glow proves that the flash itself sets black, rather than finding it
    // there.
    material.SetEmissionColor({0.2f, 0.2f, 0.2f, 1});
    view.Flash({1, 0, 0, 1});
    EXPECT_EQ(material.EmissionColor(), glm::vec4(0, 0, 0, 0)) << "a flash starts from black";
    Frames(1);
    const glm::vec4 rising = material.EmissionColor();
    EXPECT_GT(rising.r, 0.0f);
    EXPECT_EQ(rising.g, 0.0f);
    Frames(2);
    // The tolerance is wide because a frame need not land exactly on the peak.
    EXPECT_NEAR(material.EmissionColor().r, 1.0f, 0.35f) << "near the colour at 0.05 s";
    Frames(3);
    EXPECT_EQ(material.EmissionColor(), glm::vec4(0, 0, 0, 0)) << "and back to black after 0.1 s";
    EXPECT_FALSE(view.FlashTween()->IsActive());
}

TEST(SphereCapTest, AConeOfNoAngleGivesTheDirectionAndWiderConesStayInside) {
    // A fixed seed keeps the draws the same on each run, so the check on the widest angle cannot
    // fail by chance.
    Random::Shared().SetSeed(11);
    const glm::vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, glm::normalize(glm::vec3(1, -2, 3))};
    for (const glm::vec3& direction : directions) {
        const glm::vec3 same = AbstractCharacter::GetPointOnUnitSphereCap(direction, 0);
        EXPECT_NEAR(glm::distance(same, direction), 0.0f, 1e-5f);
        for (const float angle : {10.0f, 45.0f}) {
            float widest = 0;
            for (int i = 0; i < 200; ++i) {
                const glm::vec3 point = AbstractCharacter::GetPointOnUnitSphereCap(direction, angle);
                EXPECT_NEAR(glm::length(point), 1.0f, 1e-5f);
                // Rounding can push the dot product just past 1, where acos returns NaN, hence the
                // clamp.
                const float degrees =
                    glm::degrees(std::acos(std::clamp(glm::dot(point, direction), -1.0f, 1.0f)));
                EXPECT_LE(degrees, angle + 1e-2f);
                widest = std::max(widest, degrees);
            }
            // Of 200 draws at least one must lie beyond 8 degrees for the 10 degree cone and
            // beyond 36 for the 45 degree one.
            EXPECT_GT(widest, angle * 0.8f) << "the cone is used, not just its axis";
        }
    }
}

TEST(SphereCapTest, TheSeedRepeatsTheDraws) {
    auto draw = [] {
        std::vector<glm::vec3> points;
        for (int i = 0; i < 5; ++i)
            points.push_back(AbstractCharacter::GetPointOnUnitSphereCap(glm::vec3(0, 0, 1), 45));
        return points;
    };
    Random::Shared().SetSeed(3);
    const std::vector<glm::vec3> first = draw();
    // The first five draws moved the shared generator on, so without this reset the second set
    // would continue the sequence and differ.
    Random::Shared().SetSeed(3);
    EXPECT_EQ(draw(), first);
}

}  // namespace
}  // namespace qf::gameplaytesting
