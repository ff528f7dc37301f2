/*
 * Gives access to a character's parts, finds the point its bullets start from and flashes its body
 * mesh. A flash is a tween on the material's emission colour, kept in _flash so that the next
 * flash or the destruction of the view can stop it.
 */
#include "game/gameplay/character/CharacterView.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/components/ShaderHash.h"
#include "game/gameplay/character/CharacterRagDoll.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponView.h"

namespace qf {

using engine::scene::Handle;

namespace {

// One way only; the way back takes as long again.
constexpr float kFlashDuration = 0.05f;

}  // namespace

void CharacterView::DescribeFields(engine::scene::FieldList<CharacterView>& fields) {
    fields.Add("_animator", &CharacterView::_animator)
        .Add("_characterController", &CharacterView::_characterController)
        .Add("_characterRig", &CharacterView::_characterRig)
        .Add("_characterRagDoll", &CharacterView::_characterRagDoll)
        .Add("_characterWeaponView", &CharacterView::_characterWeaponView)
        .Add("_lineOfSightView", &CharacterView::_lineOfSightView)
        .Add("_aimingTarget", &CharacterView::_aimingTarget)
        .Add("_healthBarView", &CharacterView::_healthBarView)
        .Add("_meshRenderer", &CharacterView::_meshRenderer);
}

// Falls back step by step: no weapon holder, no selected weapon or no muzzle all end at the root's
// position.
glm::vec3 CharacterView::BulletSpawnTransform() const {
    if (const qf::CharacterWeaponView* weapons = _characterWeaponView.Get()) {
        if (const WeaponView* weapon = weapons->SelectedWeapon()) {
            if (const engine::scene::Transform* muzzle = weapon->BulletSpawnTransform())
                return muzzle->Position();
        }
    }
    return GetTransform().Position();
}

void CharacterView::Flash(const Color& color) {
    engine::render::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer) return;
    // Two running tweens would both write the same emission colour, so the older one is stopped
    // first.
    if (_flash && _flash->IsActive()) _flash->Kill();
    // The flash always starts from black, so a flash cut short never leaves the body glowing.
    renderer->GetMaterial().SetColor(ShaderHash::EmissionColor(), Color(0, 0, 0, 0));
    // The tween may outlive the renderer, so the lambdas capture a handle and test it on each call
    // instead of holding a raw pointer.
    const Handle<engine::render::MeshRenderer> target(renderer);
    auto getter = [target] {
        return target ? target->GetMaterial().GetColor(ShaderHash::EmissionColor()) : Color(0.0f);
    };
    auto setter = [target](const Color& value) {
        if (target) target->GetMaterial().SetColor(ShaderHash::EmissionColor(), value);
    };
    auto tween = engine::tween::To<Color>(getter, setter, color, kFlashDuration);
    // Two yoyo loops run black to colour and back to black, 0.1 s in total.
    tween->SetLoops(2, engine::tween::LoopType::Yoyo);
    _flash = tween;
}

void CharacterView::OnDestroy() {
    // Stops a flash still under way, so it does not go on after its view is gone.
    if (_flash && _flash->IsActive()) _flash->Kill();
    _flash.reset();
}

}  // namespace qf
