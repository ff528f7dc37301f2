#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Color.h"

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class CharacterController;
}
namespace engine::render {
class MeshRenderer;
}

namespace qf {

class CharacterRagDoll;
class CharacterRig;
class CharacterWeaponView;
class HealthBarView;
class LineOfSightView;

// The parts of one character, so its presenter and its base reach them in one place, and the
// hit flash of its body mesh.
//
// Authored fields: "_animator", "_characterController", "_characterRig", "_characterRagDoll",
// "_characterWeaponView", "_lineOfSightView", "_aimingTarget", "_healthBarView", "_meshRenderer".
class CharacterView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<CharacterView>& fields);

    engine::anim::Animator* Animator() const noexcept { return _animator.Get(); }
    engine::physics::CharacterController* CharacterController() const noexcept {
        return _characterController.Get();
    }
    qf::CharacterRig* CharacterRig() const noexcept { return _characterRig.Get(); }
    qf::CharacterRagDoll* CharacterRagDoll() const noexcept { return _characterRagDoll.Get(); }
    qf::CharacterWeaponView* CharacterWeaponView() const noexcept { return _characterWeaponView.Get(); }
    qf::LineOfSightView* LineOfSightView() const noexcept { return _lineOfSightView.Get(); }
    engine::scene::Transform* AimingTarget() const noexcept { return _aimingTarget.Get(); }
    qf::HealthBarView* HealthBarView() const noexcept { return _healthBarView.Get(); }
    engine::render::MeshRenderer* MeshRenderer() const noexcept { return _meshRenderer.Get(); }

    // World position of the selected weapon's muzzle; the root's position without a weapon.
    glm::vec3 BulletSpawnTransform() const;

    // Lights the body mesh's own material up in the colour and back to black: 0.05 s each way.
    void Flash(const Color& color);
    const engine::tween::TweenPtr& FlashTween() const noexcept { return _flash; }

  private:
    void OnDestroy() override;

    engine::scene::Handle<engine::anim::Animator> _animator;
    engine::scene::Handle<engine::physics::CharacterController> _characterController;
    engine::scene::Handle<qf::CharacterRig> _characterRig;
    engine::scene::Handle<qf::CharacterRagDoll> _characterRagDoll;
    engine::scene::Handle<qf::CharacterWeaponView> _characterWeaponView;
    engine::scene::Handle<qf::LineOfSightView> _lineOfSightView;
    engine::scene::Handle<engine::scene::Transform> _aimingTarget;
    engine::scene::Handle<qf::HealthBarView> _healthBarView;
    engine::scene::Handle<engine::render::MeshRenderer> _meshRenderer;

    engine::tween::TweenPtr _flash;
};

}  // namespace qf
