/*
 * Ties the autoplay bot to one running level. TryAttach resolves the level's objects from its
 * container, pairs each enemy view with its presenter by index and subscribes to the hits. From
 * then on Snapshot reads the state out, while OnHit and Observe write hits and kills to the shared
 * stats. Both work from the Alive and Patrolling flags kept since the frame before, so Observe has
 * to run at the end of every frame. Models are held by shared pointers, but views sit behind
 * handles that can go empty and are checked before use.
 */
#include "app/autoplay/LevelProbe.h"

#include <algorithm>

#include "app/autoplay/AutoplayStats.h"
#include "engine/di/Container.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/EnemyInitializer.h"
#include "game/gameplay/enemies/EnemyPresenter.h"
#include "game/gameplay/enemies/EnemyState.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/ILevelModel.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"

namespace qf::app {

namespace {

// What the player's presenter passes for a character.
constexpr float kTargetRadius = 0.33f;

// A presenter without a state machine counts as not patrolling, so a hit on its enemy is no
// stealth hit.
bool IsPatrolling(const EnemyPresenter& presenter) {
    const auto& machine = presenter.Machine();
    return machine && machine->State() == EnemyState::Patrol;
}

}  // namespace

LevelProbe::LevelProbe(engine::navigation::NavigationWorld& navigation, AutoplayStats& stats)
    : _navigation(navigation), _stats(stats) {}

std::unique_ptr<LevelProbe> LevelProbe::TryAttach(const std::shared_ptr<engine::di::Container>& container,
                                                  engine::navigation::NavigationWorld& navigation,
                                                  AutoplayStats& stats) {
    // Both bindings are checked before anything is resolved, so a container that is not a level is
    // turned down without asking it for any object.
    if (!container || !container->HasBinding<EnemyInitializer>() || !container->HasBinding<PlayerView>())
        return nullptr;
    std::unique_ptr<LevelProbe> probe(new LevelProbe(navigation, stats));
    probe->_container = container;
    probe->_playerModel = container->TryResolve<IPlayerModel>();
    probe->_levelModel = container->TryResolve<ILevelModel>();
    probe->_enemies = container->TryResolve<EnemyInitializer>();
    probe->_touch = container->TryResolve<ITouchControlModel>();
    auto enemyPool = container->TryResolve<IEnemyViewPool>();
    // The views are the scene's; the container only lends them.
    if (auto player = container->TryResolve<PlayerView>()) probe->_player = player.get();
    if (auto elevator = container->TryResolve<ElevatorView>()) probe->_elevator = elevator.get();
    if (!probe->_playerModel || !probe->_levelModel || !probe->_enemies || !probe->_touch || !enemyPool ||
        !probe->_player)
        return nullptr;
    // The initializer made one presenter per pooled view, in the pool's order.
    const auto& views = enemyPool->EnemyViews();
    const auto& presenters = probe->_enemies->Presenters();
    // Index i stands for the same enemy in views, presenters, _tracked and _snapshot. With unequal
    // sizes that pairing would break, so the attach is refused.
    if (presenters.size() != views.size()) return nullptr;

    probe->_tracked.reserve(views.size());
    probe->_snapshot.resize(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        // The flags start from the present state, so an enemy already dead at the attach is not
        // counted as a kill, and a hit can be judged before Observe has first run.
        probe->_tracked.push_back(
            {views[i], !presenters[i]->Model()->IsDead(), IsPatrolling(*presenters[i])});
        if (EnemyView* view = views[i].Get()) {
            // The callback keeps a raw pointer to the probe. The probe lives on the heap and
            // cannot be copied, so its address stays the same when the unique_ptr moves, and the
            // destructor disposes the subscription before the pointer would dangle.
            LevelProbe* self = probe.get();
            probe->_subscriptions.push_back(
                view->OnHit()->Subscribe([self, i](const engine::rx::Unit&) { self->OnHit(i); }));
        }
    }
    return probe;
}

LevelProbe::~LevelProbe() {
    for (const auto& subscription : _subscriptions) subscription->Dispose();
}

bool LevelProbe::IsGone() const { return _container.expired() || !_player; }

bool LevelProbe::EnemyAlive(std::size_t index) const {
    const auto& presenters = _enemies->Presenters();
    const EnemyView* view = _tracked[index].View.Get();
    return view && view->IsAlive() && !presenters[index]->Model()->IsDead();
}

void LevelProbe::OnHit(std::size_t index) {
    Tracked& tracked = _tracked[index];
    // The presenter ignores hits on the dead.
    if (!tracked.Alive) return;
    // Must read the flag before it is cleared below: if a patrolling enemy takes two hits in one
    // frame, the first can be a stealth hit and the second cannot.
    _stats.RecordHit(tracked.Patrolling && _playerModel->Life()->Value() > 0);
    // A hit turns the enemy to attack, or kills it.
    tracked.Patrolling = false;
    if (_enemies->Presenters()[index]->Model()->IsDead()) {
        // Clearing the flag keeps Observe from counting the same death again.
        tracked.Alive = false;
        _stats.RecordKill();
    }
}

void LevelProbe::Observe() {
    const auto& presenters = _enemies->Presenters();
    for (std::size_t i = 0; i < _tracked.size(); ++i) {
        Tracked& tracked = _tracked[i];
        const bool alive = !presenters[i]->Model()->IsDead();
        // Catches deaths that OnHit did not count, such as one that comes without a hit.
        if (tracked.Alive && !alive) _stats.RecordKill();
        tracked.Alive = alive;
        tracked.Patrolling = alive && IsPatrolling(*presenters[i]);
    }
}

PlannerInput LevelProbe::Snapshot(double now) {
    PlannerInput input;
    input.Time = now;
    PlayerView* player = _player.Get();
    // With the player gone only the time is filled in; the rest keeps its defaults.
    if (!player) return input;
    input.PlayerPosition = player->Position();
    input.PlayerCanAct = PlayerAlive() && _touch->Enabled();
    LineOfSightView* sight = player->LineOfSightView();
    for (std::size_t i = 0; i < _tracked.size(); ++i) {
        PlannerEnemy& enemy = _snapshot[i];
        // Reset first, so a dead enemy keeps its slot but none of last frame's data, and the
        // indices still match those SightClear takes.
        enemy = {};
        EnemyView* view = _tracked[i].View.Get();
        if (!view || !EnemyAlive(i)) continue;
        enemy.Alive = true;
        enemy.Position = view->Position();
        if (const LineOfSightView* cone = view->LineOfSightView()) {
            enemy.ConePosition = cone->Transform().Position();
            enemy.Forward = cone->Transform().Forward();
            enemy.ViewRadius = cone->ViewRadius();
            enemy.ViewAngle = cone->ViewAngle();
        } else {
            enemy.ConePosition = enemy.Position;
        }
        enemy.SeenByPlayer = sight && sight->GetGameObject().ActiveInHierarchy() &&
                             sight->CanSeeTarget(enemy.Position, kTargetRadius);
    }
    input.Enemies = _snapshot;
    // Grows with hits and kills, and a killing hit counts in both: three hits of which the last
    // one kills give 3 + 1 = 4.
    input.Progress = _stats.LevelHits() + _stats.LevelKills();
    input.GoalCompleted = GoalCompleted();
    if (ElevatorView* elevator = _elevator.Get()) {
        const engine::scene::GameObject* trigger = elevator->EnterTrigger();
        if (trigger && trigger->ActiveInHierarchy()) input.Exit = trigger->GetTransform().Position();
    }
    return input;
}

bool LevelProbe::GoalCompleted() const { return _levelModel->GoalCompleted()->Value(); }

bool LevelProbe::PlayerAlive() const {
    const PlayerView* player = _player.Get();
    return player && player->IsAlive() && _playerModel->Life()->Value() > 0;
}

bool LevelProbe::IsDragging() const { return _touch->IsDragging(); }

bool LevelProbe::RideStarted() const { return GoalCompleted() && PlayerAlive() && !_touch->Enabled(); }

// Life 2 of 3 gives 1; life above the maximum would give a negative number and is cut to 0.
int LevelProbe::DamageTaken() const {
    return std::max(0, static_cast<int>(_playerModel->MaxLife() - _playerModel->Life()->Value()));
}

std::string LevelProbe::Describe() const {
    std::size_t alive = 0;
    for (std::size_t i = 0; i < _tracked.size(); ++i) {
        if (_tracked[i].View && EnemyAlive(i)) ++alive;
    }
    std::string text = std::to_string(alive) + " of " + std::to_string(_tracked.size()) + " enemies alive, ";
    text += PlayerAlive() ? "player life " + std::to_string(_playerModel->Life()->Value()) + "/" +
                                std::to_string(_playerModel->MaxLife())
                          : std::string("player dead");
    if (GoalCompleted()) text += ", goal completed";
    return text;
}

bool LevelProbe::FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) {
    // When the search fails, corners keeps its old content; a path without points empties it. Both
    // cases return false.
    if (!_navigation.FindPath(start, end, _navPath)) return false;
    corners.assign(_navPath.points.begin(), _navPath.points.end());
    return !corners.empty();
}

bool LevelProbe::SightClear(std::size_t enemyIndex, const glm::vec3& point) {
    // An unknown index, a vanished view and a missing cone all answer false, the same as a blocked
    // line.
    if (enemyIndex >= _tracked.size()) return false;
    const EnemyView* view = _tracked[enemyIndex].View.Get();
    const LineOfSightView* cone = view ? view->LineOfSightView() : nullptr;
    if (!cone) return false;
    // The enemies look along flat rays at the height of their eyes.
    glm::vec3 lifted = point;
    lifted.y = cone->RaycastOrigin().y;
    return cone->NoObstaclesToTarget(lifted);
}

}  // namespace qf::app
