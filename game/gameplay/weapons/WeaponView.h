#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics

namespace qf {

class BulletCasingView;
class WeaponRig;

// One weapon model: its grips, its muzzle, its casing template (an inactive child at the ejection
// port) and the body it falls with when its character dies. Held, its physics is off.
//
// Authored fields: "_bulletSpawnTransform", "_leftHand", "_rightHand", "_weaponRig", "_rigidbody",
// "_collider", "_bulletCasingView".
class WeaponView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<WeaponView>& fields);

    engine::scene::Transform* LeftHand() const noexcept { return _leftHand.Get(); }
    engine::scene::Transform* RightHand() const noexcept { return _rightHand.Get(); }
    engine::scene::Transform* BulletSpawnTransform() const noexcept { return _bulletSpawnTransform.Get(); }
    qf::WeaponRig* WeaponRig() const noexcept { return _weaponRig.Get(); }
    qf::BulletCasingView* BulletCasingView() const noexcept { return _bulletCasingView.Get(); }

    void EnablePhysics(bool isEnabled);

  private:
    void Start() override;

    engine::scene::Handle<engine::scene::Transform> _bulletSpawnTransform;
    engine::scene::Handle<engine::scene::Transform> _leftHand;
    engine::scene::Handle<engine::scene::Transform> _rightHand;
    engine::scene::Handle<qf::WeaponRig> _weaponRig;
    engine::scene::Handle<engine::physics::Rigidbody> _rigidbody;
    engine::scene::Handle<engine::physics::Collider> _collider;
    engine::scene::Handle<qf::BulletCasingView> _bulletCasingView;
};

}  // namespace qf
