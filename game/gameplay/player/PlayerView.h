#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/character/AbstractCharacter.h"

namespace qf {

// The player's character: walks the controller along the stick at `_speed`, facing where it walks,
// turns to its aim target, fires bullets at it and relays whatever enters its trigger volume to
// the presenter. A dead character neither moves nor turns.
//
// Authored fields: the character's, "_speed", "_bullet" (template), "_speedBullet".
class PlayerView : public AbstractCharacter {
  public:
    PlayerView();

    static void DescribeFields(engine::scene::FieldList<PlayerView>& fields);

    bool IsPlayerCharacter() const override { return true; }

    // The stick's (x, y) is the ground plane's (x, z).
    void SetInputDirection(const glm::vec2& direction);
    const glm::vec3& InputDirection() const noexcept { return _inputDirection; }
    float Speed() const noexcept { return _speed; }

    // One bullet at the aim target, and its casing; nothing while not aiming.
    void Fire();

    // Every object that enters the trigger volume, also after the death.
    engine::rx::Observable<engine::scene::Handle<engine::scene::GameObject>> OnTriggerEnterObservable()
        const {
        return _onTriggerEnterSubject;
    }

    // The model's life, copied on every change.
    std::int32_t Life = 0;

  protected:
    void Update() override;
    void OnTriggerEnter(engine::scene::GameObject& other) override;

  private:
    void Move();

    float _speed = 1;
    glm::vec3 _inputDirection{0.0f};
    engine::scene::Handle<engine::scene::GameObject> _bullet;
    float _speedBullet = 1;
    std::shared_ptr<engine::rx::Subject<engine::scene::Handle<engine::scene::GameObject>>>
        _onTriggerEnterSubject;
};

}  // namespace qf
