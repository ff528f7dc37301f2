/*
 * Switches a bullet casing's physics on or off and plays its sound on the first contact with the
 * floor.
 */
#include "game/gameplay/projectiles/BulletCasingView.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Random.h"
#include "game/services/audio/IAudioService.h"

namespace qf {

void BulletCasingView::DescribeFields(engine::scene::FieldList<BulletCasingView>& fields) {
    fields.Add("_rigidbody", &BulletCasingView::_rigidbody).Add("_collider", &BulletCasingView::_collider);
}

// Collider and body are switched together: a disabled casing has no active collider and a
// kinematic body. The audio service is replaced on every call.
void BulletCasingView::EnablePhysics(bool isEnabled, std::shared_ptr<IAudioService> audioService) {
    _audioService = std::move(audioService);
    if (auto* collider = _collider.Get()) collider->SetEnabled(isEnabled);
    if (auto* body = _rigidbody.Get()) body->SetKinematic(!isEnabled);
}

void BulletCasingView::OnCollisionEnter(const engine::scene::Collision& collision) {
    if (_soundPlayed || !collision.CompareTag("Floor")) return;
    if (_audioService) _audioService->PlaySfx(SfxClipType::Shells, Random::Shared().Range(0, 2), 1);
    // Set even when there is no audio service, so only the first floor contact counts and later
    // bounces stay silent.
    _soundPlayed = true;
}

}  // namespace qf
