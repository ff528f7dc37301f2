/*
 * Connects stick, fire pulses, hits and the elevator trigger to the player's view, model, sounds
 * and screen glow. Initialize subscribes everything under the scene's disposer, and from then on
 * the work arrives through callbacks. OnLateUpdate chooses a target and writes HasTarget, the
 * model answers with Fire pulses, and OnFire turns each into a shot. GoIntoElevator first clears
 * _isControllable, which shuts off steering, aiming and shooting, and then steers the character
 * itself. Nothing sets that flag again, so the trigger starts at most one ride.
 */
#include "game/gameplay/player/PlayerPresenter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/CharacterController.h"
#include "engine/rx/Operators.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaiters.h"
#include "engine/tween/AwaitCompletion.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/gameplay/camera/IGameplayCameraPresenter.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/player/IPlayerConfig.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "game/services/audio/IAudioService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"

namespace qf {

using engine::scene::GameObject;
using engine::scene::Handle;
using engine::scene::Transform;

namespace {

constexpr float kTargetRadius = 0.33f;
constexpr const char* kElevatorTag = "Elevator";
constexpr float kRideReach = 0.1f;
constexpr float kRideTurnDuration = 0.5f;
constexpr float kRideDoorWait = 1.0f;
// The height the ride ends at, not an amount to climb: starting from 0.5, the character rises by
// 3.5.
constexpr float kRideHeight = 4;
constexpr float kRideRiseDuration = 2;
const Color kShotGlow{1, 1, 1, 1};
const Color kHitGlow{1, 0, 0, 1};

// Within reach of the point, or so close that the next frame's step would carry past it.
bool Arrived(float distance, const PlayerView& view, float deltaTime) {
    // At speed 2 and a frame of 0.02 s the step is 0.04, so the reach of 0.1 decides; at speed 10
    // the step is 0.2 and takes over, which keeps the character from swinging back and forth
    // across the point.
    return distance <= std::max(kRideReach, view.Speed() * deltaTime);
}

}  // namespace

// The views come in as shared pointers but are kept as handles, so each use has to test whether
// the object is still there.
PlayerPresenter::PlayerPresenter(std::shared_ptr<PlayerView> view, std::shared_ptr<IPlayerModel> playerModel,
                                 std::shared_ptr<IPlayerConfig> config,
                                 std::shared_ptr<ITouchControlModel> touchControlModel,
                                 std::shared_ptr<IEnemyViewPool> enemyPool,
                                 std::shared_ptr<ElevatorView> elevatorView,
                                 std::shared_ptr<IDisposer> disposer, std::shared_ptr<IDispatcher> dispatcher,
                                 std::shared_ptr<UiBorderGlowView> borderGlowView,
                                 std::shared_ptr<IGameplayCameraPresenter> gameplayCameraPresenter,
                                 std::shared_ptr<ISceneManagementService> sceneManagementService,
                                 std::shared_ptr<IAudioService> audioService)
    : _view(view.get()),
      _playerModel(std::move(playerModel)),
      _config(std::move(config)),
      _touchControlModel(std::move(touchControlModel)),
      _disposer(std::move(disposer)),
      _dispatcher(std::move(dispatcher)),
      _enemyPool(std::move(enemyPool)),
      _elevatorView(elevatorView.get()),
      _borderGlowView(borderGlowView.get()),
      _gameplayCameraPresenter(std::move(gameplayCameraPresenter)),
      _sceneManagementService(std::move(sceneManagementService)),
      _audioService(std::move(audioService)) {
    // Room for the whole pool up front, so collecting the visible enemies does not allocate during
    // play unless the pool grows.
    _enemiesInSight.reserve(_enemyPool->EnemyViews().size());
}

PlayerPresenter::~PlayerPresenter() = default;

void PlayerPresenter::Initialize() {
    using engine::rx::Unit;
    IDisposer& scope = *_disposer;
    const auto life = _playerModel->Life();

    // Blocked stick values are dropped, not replaced by zero: the view keeps the last direction it
    // was given until someone sets another.
    auto steering = engine::rx::Where(_touchControlModel->Direction(), [this, life](const glm::vec2&) {
        return _isControllable && life->Value() > 0;
    });
    AddTo(steering->Subscribe([view = _view](const glm::vec2& direction) {
        if (view) view->SetInputDirection(direction);
    }),
          scope);
    AddTo(_dispatcher->OnLateUpdate()->Subscribe([this](const Unit&) { OnLateUpdate(); }), scope);
    // A pulse dropped here has still restarted the model's cooldown.
    auto shots = engine::rx::Where(_playerModel->Fire(), [this](const Unit&) { return _isControllable; });
    AddTo(shots->Subscribe([this](const Unit&) { OnFire(); }), scope);
    AddTo(_view->OnTriggerEnterObservable()->Subscribe(
              [this](const Handle<GameObject>& other) { OnTrigger(other); }),
          scope);
    AddTo(_view->OnHit()->Subscribe([this](const Unit&) { OnHit(); }), scope);
    // Life written from outside may skip 0; below it is dead all the same.
    auto dead =
        engine::rx::Where(engine::rx::Select(life, [](const std::int32_t& value) { return value <= 0; }),
                          [](const bool& isDead) { return isDead; });
    // First lets a single death through, so further life changes at or below 0 do not trigger it
    // again.
    AddTo(engine::rx::First(dead)->Subscribe([this](const bool&) { OnDeath(); }), scope);
    AddTo(life->Subscribe([view = _view](const std::int32_t& value) {
        if (view) view->Life = value;
    }),
          scope);
    // Captures the audio service instead of the presenter, so the callback does not depend on the
    // presenter being alive.
    OnDisposal(scope, [audio = _audioService] { audio->PlaySteps(false); });
    // Fills the bar at the start; otherwise it would wait for the first hit.
    ShowLife();
}

void PlayerPresenter::OnLateUpdate() {
    if (!_isControllable) return;
    PlayerView* view = _view.Get();
    if (!view) return;
    // The list holds raw pointers that are good for this call only, so it is rebuilt from the
    // pool's handles every time.
    _enemiesInSight.clear();
    LineOfSightView* sight = view->LineOfSightView();
    for (const Handle<EnemyView>& handle : _enemyPool->EnemyViews()) {
        EnemyView* enemy = handle.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        const bool seen = sight && sight->CanSeeTarget(enemy->Position(), kTargetRadius);
        // The mark follows sight, not the final choice: with three enemies in view all three are
        // marked, though only the nearest becomes the target. It is also kept up to date while the
        // player walks.
        enemy->SetIsAimedAt(seen);
        if (seen) _enemiesInSight.push_back(enemy);
    }

    const glm::vec2 direction = _touchControlModel->Direction()->Value();
    // Any stick value other than exact zero counts as walking, and walking always gives up the
    // aim.
    if (glm::dot(direction, direction) != 0) {
        _audioService->PlaySteps(view->IsAlive());
        ClearAim();
        return;
    }
    _audioService->PlaySteps(false);
    if (!_enemiesInSight.empty()) {
        const glm::vec3 own = view->Position();
        EnemyView* target = nullptr;
        // Starting at infinity lets the first enemy win its comparison, so the target is set after
        // the loop. For distances 5, 3 and 4 it moves from the first enemy to the second and stays
        // there.
        float nearest = std::numeric_limits<float>::infinity();
        for (EnemyView* enemy : _enemiesInSight) {
            const float distance = glm::distance(enemy->Position(), own);
            // Ties go to the later enemy of the pool.
            if (distance <= nearest) {
                nearest = distance;
                target = enemy;
            }
        }
        view->SetAimingTarget(Handle<Transform>(target->TargetTransform()));
        const CharacterRig* rig = view->CharacterView().CharacterRig();
        // Aiming starts at once, but the model may fire only when the rig reports the weapon
        // ready; without a rig there is no target for it.
        _playerModel->HasTarget()->Set(rig && rig->WeaponReady()->Value());
        return;
    }
    ClearAim();
}

// Both sides have to be cleared together: the view stops aiming, and the model stops sending fire
// pulses.
void PlayerPresenter::ClearAim() {
    if (PlayerView* view = _view.Get()) view->SetAimingTarget(nullptr);
    _playerModel->HasTarget()->Set(false);
}

void PlayerPresenter::OnFire() {
    if (PlayerView* view = _view.Get()) view->Fire();
    _audioService->PlaySfx(SfxClipType::PlayerShoot, 0, 1);
    if (UiBorderGlowView* glow = _borderGlowView.Get()) glow->Glow(kShotGlow, false, 0.05f, 0.05f);
}

// The model takes the hit before the bar is redrawn, so the bar shows the lowered life. A fatal
// hit reaches OnDeath through the life subscription, not from here.
void PlayerPresenter::OnHit() {
    if (UiBorderGlowView* glow = _borderGlowView.Get()) glow->Glow(kHitGlow, true, 0.4f, 0.1f);
    _gameplayCameraPresenter->AddShake(true, false);
    _playerModel->Hit();
    ShowLife();
}

void PlayerPresenter::OnDeath() {
    PlayerView* view = _view.Get();
    if (!view) return;
    view->TriggerDeath();
    _audioService->PlaySteps(false);
    if (HealthBarView* bar = view->CharacterView().HealthBarView()) bar->SetVisible(false);
}

void PlayerPresenter::ShowLife() {
    PlayerView* view = _view.Get();
    HealthBarView* bar = view ? view->CharacterView().HealthBarView() : nullptr;
    if (bar) bar->SetValue(_playerModel->Life()->Value(), _playerModel->MaxLife());
}

// The control flag also rejects a second entry into the trigger while a ride is under way.
void PlayerPresenter::OnTrigger(const Handle<GameObject>& other) {
    const GameObject* object = other.Get();
    if (!object || !object->CompareTag(kElevatorTag) || !_isControllable) return;
    // A dead character stays where it fell.
    const PlayerView* view = _view.Get();
    if (!view || !view->IsAlive() || _playerModel->Life()->Value() <= 0) return;
    GoIntoElevator().Forget();
}

// Lines up sideways, walks in, turns for 0.5 s, shuts the door and waits 1 s, rises for 2 s, then
// asks for the next scene. Members are read only before the first wait; everything after it uses
// the local copies.
engine::task::Task<> PlayerPresenter::GoIntoElevator() {
    // Cleared before anything else, so no stick value, aim update or fire pulse interferes with
    // the ride.
    _isControllable = false;
    _touchControlModel->SetEnabled(false);
    _audioService->PlaySteps(false);
    // OnLateUpdate returns early from now on, so nothing else would take back the last target.
    ClearAim();

    // Only copies from here on: the presenter may be gone when a wait ends with the scene.
    const Handle<PlayerView> view = _view;
    const Handle<ElevatorView> elevator = _elevatorView;
    const std::shared_ptr<IDisposer> scope = _disposer;
    const std::shared_ptr<IAudioService> audio = _audioService;
    const std::shared_ptr<ISceneManagementService> scenes = _sceneManagementService;
    const engine::task::CancellationToken token = scope->CancellationToken();
    // Empty when there is no elevator or it has no inside point; the ride then ends before any
    // walking.
    const Handle<Transform> inside(elevator ? elevator->PlayerInsidePosition() : nullptr);
    if (!view || !inside) co_return;

    // Sideways until lined up with the point, steering anew every frame.
    while (true) {
        PlayerView& player = *view;
        const glm::vec3 at = player.Position();
        const float offset = inside->Position().x - at.x;
        if (Arrived(std::abs(offset), player, player.Manager().Loop().DeltaTime())) {
            // Snaps x exactly onto the point and leaves height and depth alone, as the walk into
            // the car comes next.
            player.GetTransform().SetPosition({inside->Position().x, at.y, at.z});
            break;
        }
        // Always full deflection: from x 2 to a point at x 5 the offset is 3, yet the direction is
        // (1, 0). The view's own Update does the moving.
        player.SetInputDirection({offset > 0 ? 1.0f : -1.0f, 0.0f});
        co_await engine::task::NextFrame(token);
    }
    // Then forward into the car.
    while (true) {
        PlayerView& player = *view;
        const glm::vec3 at = player.Position();
        const glm::vec3 goal = inside->Position();
        const glm::vec2 flat(goal.x - at.x, goal.z - at.z);
        const float distance = glm::length(flat);
        if (Arrived(distance, player, player.Manager().Loop().DeltaTime())) {
            player.GetTransform().SetPosition({goal.x, at.y, goal.z});
            break;
        }
        // The distance cannot be 0 here, since anything up to 0.1 has already counted as arrived.
        // An offset of (0, 3) becomes (0, 1).
        player.SetInputDirection(flat / distance);
        co_await engine::task::NextFrame(token);
    }
    // The view keeps its last direction and the stick is shut out, so without this the character
    // would walk on.
    view->SetInputDirection(glm::vec2(0.0f));
    audio->PlaySteps(false);

    const Handle<Transform> root(view->GetTransform());
    // The callbacks hold only the handle and test it on each call, so the tween can outlast the
    // character without touching it.
    auto turn =
        engine::tween::To<glm::quat>([root] { return root ? root->Rotation() : glm::quat(1, 0, 0, 0); },
                                     [root](const glm::quat& rotation) {
                                         if (root) root->SetRotation(rotation);
                                     },
                                     engine::scene::EulerDegrees({0, 180, 0}), kRideTurnDuration);
    turn->SetEase(engine::tween::Ease::Linear);
    // Handing the tween to the disposer ties it to the scene's lifetime.
    scope->Add(turn);
    const engine::tween::TweenPtr turnTween = turn;
    co_await engine::tween::AwaitCompletion(turnTween, token);

    if (elevator) elevator->CloseDoor();
    // The rise writes the height straight into the transform, while PlayerView::Move goes on
    // applying gravity through the controller; left enabled, it would work against the rise.
    if (auto* controller = view->CharacterView().CharacterController()) controller->SetEnabled(false);
    if (LineOfSightView* sight = view->LineOfSightView()) sight->GetGameObject().SetActive(false);
    co_await engine::task::Delay(kRideDoorWait, engine::time::TimeType::Scaled, token);

    auto rise = engine::tween::To<float>([root] { return root ? root->Position().y : 0.0f; },
                                         [root](const float& height) {
                                             // The position is read afresh and only y replaced, so
                                             // x and z stay as they are. From height 0, the linear
                                             // ease passes 2 after one second.
                                             if (!root) return;
                                             glm::vec3 position = root->Position();
                                             position.y = height;
                                             root->SetPosition(position);
                                         },
                                         kRideHeight, kRideRiseDuration);
    rise->SetEase(engine::tween::Ease::Linear);
    scope->Add(rise);
    const engine::tween::TweenPtr riseTween = rise;
    co_await engine::tween::AwaitCompletion(riseTween, token);

    // A ride whose scene has ended must not ask for another scene.
    if (token.IsCancellationRequested()) co_return;
    scenes->SwitchToGameplayScene();
}

}  // namespace qf
