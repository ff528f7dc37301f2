/*
 * Walks and turns the player's character once per frame from a stored stick direction, and passes
 * shots and trigger entries on. The direction persists between frames, so whoever steers must set
 * zero to make the character stop.
 */
#include "game/gameplay/player/PlayerView.h"

#include "engine/loop/FrameLoop.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/LookRotation.h"
#include "game/gameplay/projectiles/ProjectileView.h"

namespace qf {

using engine::scene::GameObject;
using engine::scene::Handle;

PlayerView::PlayerView()
    : _onTriggerEnterSubject(std::make_shared<engine::rx::Subject<Handle<GameObject>>>()) {}

void PlayerView::DescribeFields(engine::scene::FieldList<PlayerView>& fields) {
    DescribeCharacterFields(fields);
    fields.Add("_speed", &PlayerView::_speed)
        .Template("_bullet", &PlayerView::_bullet)
        .Add("_speedBullet", &PlayerView::_speedBullet);
}

// The length is kept, so half deflection walks at half speed.
void PlayerView::SetInputDirection(const glm::vec2& direction) {
    _inputDirection = {direction.x, 0, direction.y};
}

void PlayerView::Update() {
    if (!IsAlive()) return;
    CharacterSpeed();
    Move();
    CharacterAiming();
}

void PlayerView::Move() {
    engine::physics::CharacterController* controller = CharacterView().CharacterController();
    if (!controller) return;
    const float deltaTime = Manager().Loop().DeltaTime();
    const engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::Find(Manager());
    const glm::vec3 gravity = physics ? physics->Gravity() : glm::vec3(0, -9.81f, 0);
    // Gravity is applied as a steady falling speed and does not build up. With a frame of 0.02 s,
    // full stick, speed 2 and gravity of -9.81, the step is 0.04 along the ground and about 0.196
    // down.
    controller->Move(_inputDirection * deltaTime * _speed + gravity * deltaTime);
    // A zero direction has no heading, so a standing character keeps its rotation.
    if (glm::dot(_inputDirection, _inputDirection) != 0)
        GetTransform().SetRotation(LookRotation(_inputDirection));
}

void PlayerView::Fire() {
    // The player's shot has no spread.
    Shoot(_bullet.Get(), _speedBullet, 0.0f);
}

void PlayerView::OnTriggerEnter(GameObject& other) {
    // The override hides the base handler, so it is called explicitly, before subscribers hear of
    // the entry.
    AbstractCharacter::OnTriggerEnter(other);
    _onTriggerEnterSubject->OnNext(Handle<GameObject>(other));
}

}  // namespace qf
