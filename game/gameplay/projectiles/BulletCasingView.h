#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics

namespace qf {

class IAudioService;

// An ejected shell casing: a physics copy of the weapon's casing template that plays one shell
// sound when it first touches the floor.
//
// Authored fields: "_rigidbody", "_collider".
class BulletCasingView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<BulletCasingView>& fields);

    engine::physics::Rigidbody* Rigidbody() const noexcept { return _rigidbody.Get(); }
    bool SoundPlayed() const noexcept { return _soundPlayed; }

    void EnablePhysics(bool isEnabled, std::shared_ptr<IAudioService> audioService);

  private:
    void OnCollisionEnter(const engine::scene::Collision& collision) override;

    engine::scene::Handle<engine::physics::Rigidbody> _rigidbody;
    engine::scene::Handle<engine::physics::Collider> _collider;
    bool _soundPlayed = false;
    std::shared_ptr<IAudioService> _audioService;
};

}  // namespace qf
