/*
 * Switches a weapon between held and falling by turning its physics off and on, and starts it as
 * held.
 */
#include "game/gameplay/weapons/WeaponView.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/projectiles/BulletCasingView.h"
#include "game/gameplay/weapons/WeaponRig.h"

namespace qf {

void WeaponView::DescribeFields(engine::scene::FieldList<WeaponView>& fields) {
    fields.Add("_bulletSpawnTransform", &WeaponView::_bulletSpawnTransform)
        .Add("_leftHand", &WeaponView::_leftHand)
        .Add("_rightHand", &WeaponView::_rightHand)
        .Add("_weaponRig", &WeaponView::_weaponRig)
        .Add("_rigidbody", &WeaponView::_rigidbody)
        .Add("_collider", &WeaponView::_collider)
        .Add("_bulletCasingView", &WeaponView::_bulletCasingView);
}

void WeaponView::Start() { EnablePhysics(false); }

// Kinematic is the inverse of the flag: with false the collider is off and forces such as gravity
// no longer move the body. Either handle may be empty and is then skipped.
void WeaponView::EnablePhysics(bool isEnabled) {
    if (auto* collider = _collider.Get()) collider->SetEnabled(isEnabled);
    if (auto* body = _rigidbody.Get()) body->SetKinematic(!isEnabled);
}

}  // namespace qf
