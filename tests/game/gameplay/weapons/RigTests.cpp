/*
 * Checks how a player's rig blends its aim in and out, swaps weapon layers and finds bones, using
 * the authored player template in a running gameplay world. Aim calls start a blend that advances
 * only as frames run, so the tests step time and read weights and readiness in between. The blend
 * object returned by the rig serves as an identity: the same one after a call means that nothing
 * was restarted. Weapon selection and bone setup are checked directly after the call, without
 * running frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/MultiPositionConstraint.h"
#include "engine/anim/rig/Rig.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/anim/rig/TwoBoneIKConstraint.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponRig.h"
#include "game/gameplay/weapons/WeaponView.h"
#include "tests/game/gameplay/character/GameplayWorld.h"

namespace qf::gameplaytesting {
namespace {

using engine::scene::GameObject;
using engine::scene::Handle;
using engine::scene::Transform;

// Spawns the player on a floor with two possible aim targets, 2 units apart in x, and lets two
// frames pass before each test. The pointers refer to scene objects, so they are not to be used
// after the scene has gone.
class RigTest : public GameplayWorld {
  protected:
    RigTest() {
        Wall({0, -0.5f, 0}, {30, 1, 30}, "Floor");
        player = Spawn("templates/characters/Player.json").GetComponent<PlayerView>();
        rig = player->CharacterView().CharacterRig();
        targetA = &manager->CreateGameObject("A").GetTransform();
        targetA->SetPosition({0, 1.2f, 6});
        targetB = &manager->CreateGameObject("B").GetTransform();
        targetB->SetPosition({2, 1.2f, 6});
        Frames(2);
    }

    // Read through the rig's weapon rig at each call, whereas the body weight below belongs to the
    // character as a whole.
    float AimingWeight() const { return rig->WeaponRig()->Aiming()->Weight(); }
    float BodyWeight() const { return rig->BodyAimRig()->Weight(); }
    bool Ready() const { return rig->WeaponReady()->Value(); }

    PlayerView* player = nullptr;
    CharacterRig* rig = nullptr;
    Transform* targetA = nullptr;
    Transform* targetB = nullptr;
};

TEST_F(RigTest, TheWeaponIsReadyOnceTheBlendHasFinishedAndTheSameTargetDoesNotRestartIt) {
    rig->SetAimTarget(Handle<Transform>(targetA));
    // Kept to compare with after the repeated call, since a restarted blend would be a different
    // sequence.
    const auto blend = rig->Sequence();
    Seconds(0.3f);
    rig->SetAimTarget(Handle<Transform>(targetA));
    EXPECT_EQ(rig->Sequence(), blend) << "the same target starts no second blend";
    // Brings the time to 0.46 s, just short of the end. Had the second call at 0.3 s restarted the
    // blend, the weapon would still be unready at 0.52 s below.
    Seconds(0.16f);
    EXPECT_FALSE(Ready());
    Seconds(0.06f);
    EXPECT_TRUE(Ready()) << "0.5 s after the first call";
    EXPECT_FLOAT_EQ(AimingWeight(), 1.0f);
    // The body follows the aim only partly: its finished weight is 0.4, while the weapon's is 1.
    EXPECT_FLOAT_EQ(BodyWeight(), 0.4f);
    for (const auto* aim : {rig->WeaponRig()->AimConstraint()}) {
        // Stops the test here if there is no source, because the next line indexes the first one.
        ASSERT_FALSE(aim->Sources().empty());
        EXPECT_EQ(aim->Sources()[0].transform.Get(), targetA);
    }
}

TEST_F(RigTest, ANewTargetRestartsTheBlendFromWhereItIsAndKeepsTheWeaponReady) {
    rig->SetAimTarget(Handle<Transform>(targetA));
    Seconds(0.6f);
    ASSERT_TRUE(Ready());
    rig->SetAimTarget(Handle<Transform>(targetB));
    // Checked before any frame runs, so readiness may not drop even for a moment when the target
    // changes.
    EXPECT_TRUE(Ready());
    // Shorter than the 0.5 s that a blend from zero takes, so a full weight here shows that it
    // went on from 1.
    Seconds(0.2f);
    EXPECT_TRUE(Ready());
    EXPECT_FLOAT_EQ(AimingWeight(), 1.0f);
    EXPECT_EQ(rig->WeaponRig()->AimConstraint()->Sources()[0].transform.Get(), targetB);
}

TEST_F(RigTest, ClearingMidBlendTurnsTheWeightsBackAndLeavesTheWeaponUnready) {
    rig->SetAimTarget(Handle<Transform>(targetA));
    Seconds(0.2f);
    const float reached = AimingWeight();
    // Both bounds are needed: the clearing must catch the blend partway, or the test would not
    // cover turning it back.
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    rig->ClearAiming();
    EXPECT_FALSE(Ready());
    // A lower weight after 0.1 s shows that the aim blends out from the value reached; the next
    // 0.5 s leave time to get to zero.
    Seconds(0.1f);
    EXPECT_LT(AimingWeight(), reached);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(AimingWeight(), 0.0f);
    EXPECT_FLOAT_EQ(BodyWeight(), 0.0f);
    EXPECT_FALSE(Ready());
    const auto blend = rig->Sequence();
    rig->ClearAiming();
    EXPECT_EQ(rig->Sequence(), blend) << "clearing a cleared aim does nothing";
}

TEST_F(RigTest, SelectingTheRifleShowsOnlyItAndPutsItsLayersAndGripsIn) {
    CharacterWeaponView& weapons = *player->CharacterView().CharacterWeaponView();
    // The tests rely on the order of the available weapons: the pistol is at index 0 and the rifle
    // at index 1.
    WeaponView& pistol = *weapons.AvailableWeapons()[0];
    WeaponView& rifle = *weapons.AvailableWeapons()[1];
    rig->SetWeaponRifle();
    EXPECT_EQ(weapons.SelectedWeapon(), &rifle);
    EXPECT_TRUE(rifle.GetGameObject().ActiveSelf());
    EXPECT_FALSE(pistol.GetGameObject().ActiveSelf());
    const auto& layers = rig->RigBuilder()->Layers();
    // Guards the indexing below. Layer 1 holds the selected weapon's posing rig and layer 2 its
    // aiming rig, and both have to be replaced on a switch.
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(layers[1].rig.Get(), rifle.WeaponRig()->Posing());
    EXPECT_EQ(layers[2].rig.Get(), rifle.WeaponRig()->Aiming());
    EXPECT_TRUE(layers[1].active && layers[2].active);
    rig->SetWeaponPistol();
    EXPECT_EQ(weapons.SelectedWeapon(), &pistol);
    EXPECT_EQ(rig->RigBuilder()->Layers()[1].rig.Get(), pistol.WeaponRig()->Posing());
    // With two weapons, index 2 is the first one past the end and must throw.
    EXPECT_THROW(weapons.SelectWeapon(2), std::out_of_range);
}

TEST_F(RigTest, FindBoneTakesTheFirstNameThatContainsTheText) {
    ASSERT_NE(rig->FindBone("Spine"), nullptr);
    EXPECT_EQ(rig->FindBone("Spine")->GetGameObject().Name(), "Spine");
    // Both shoulder names contain this text, so the result depends on the search order, in which
    // the left one comes first.
    EXPECT_EQ(rig->FindBone("Shoulder")->GetGameObject().Name(), "LeftShoulder");
    EXPECT_EQ(rig->FindBone("NoSuchBone"), nullptr);
}

TEST_F(RigTest, SetupRigFindsTheBonesOfTheAimAndHandChains) {
    for (auto* chain :
         player->GetGameObject().GetComponentsInChildren<engine::anim::TwoBoneIKConstraint>(true)) {
        // Cleared so that the names checked below can only come from SetupRig and not from the
        // authored template.
        chain->SetRoot(nullptr);
        chain->SetTip(nullptr);
    }
    rig->SetupRig();
    for (auto* chain :
         player->GetGameObject().GetComponentsInChildren<engine::anim::TwoBoneIKConstraint>(true)) {
        ASSERT_NE(chain->Root(), nullptr);
        // The root decides which side is expected; a root that is not LeftArm has to be RightArm,
        // and the middle and tip must be on that same side.
        const bool left = chain->Root()->GetGameObject().Name() == "LeftArm";
        EXPECT_EQ(chain->Root()->GetGameObject().Name(), left ? "LeftArm" : "RightArm");
        EXPECT_EQ(chain->Mid()->GetGameObject().Name(), left ? "LeftForeArm" : "RightForeArm");
        EXPECT_EQ(chain->Tip()->GetGameObject().Name(), left ? "LeftHand" : "RightHand");
    }
    // Every available weapon, selected or not, must take the right shoulder as the first source of
    // both its pose and its aiming position constraint.
    auto* shoulder = rig->FindBone("RightShoulder");
    for (const auto& weapon : player->CharacterView().CharacterWeaponView()->AvailableWeapons()) {
        EXPECT_EQ(weapon->WeaponRig()->MultiPositionConstraintPose()->Sources()[0].transform.Get(), shoulder);
        EXPECT_EQ(weapon->WeaponRig()->MultiPositionConstraintAiming()->Sources()[0].transform.Get(),
                  shoulder);
    }
}

}  // namespace
}  // namespace qf::gameplaytesting
