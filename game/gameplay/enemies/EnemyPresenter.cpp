/*
 * Connects one enemy's view, model and state machine. Setup starts the machine in Patrol and
 * subscribes to the view's hits. Each hit then passes through OnHit, which lets the model take the
 * damage, shows the result and moves the machine to Attack or Die. The model's life decides
 * between those two, so it is changed before the machine is.
 */
#include "game/gameplay/enemies/EnemyPresenter.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/enemies/AttackEnemyStateDriver.h"
#include "game/gameplay/enemies/DieEnemyStateDriver.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/PatrolEnemyStateDriver.h"
#include "game/gameplay/enemies/SeekEnemyStateDriver.h"
#include "game/gameplay/player/PlayerView.h"

namespace qf {

EnemyPresenter::EnemyPresenter(engine::scene::Handle<EnemyView> view, std::shared_ptr<IEnemyModel> enemyModel,
                               std::shared_ptr<IPlayerModel> playerModel,
                               std::shared_ptr<IStateMachineBuilder<EnemyState>> stateMachineBuilder,
                               std::shared_ptr<IFloatingTextSpawner> floatingTextSpawner,
                               std::shared_ptr<IGameplayCameraPresenter> gameplayCameraPresenter,
                               std::shared_ptr<IAudioService> audioService,
                               std::shared_ptr<IDisposer> disposer)
    : _view(std::move(view)),
      _enemyModel(std::move(enemyModel)),
      _playerModel(std::move(playerModel)),
      _stateMachineBuilder(std::move(stateMachineBuilder)),
      _floatingTextSpawner(std::move(floatingTextSpawner)),
      _disposer(std::move(disposer)),
      _gameplayCameraPresenter(std::move(gameplayCameraPresenter)),
      _audioService(std::move(audioService)) {
    // Each dependency is required, so a missing one is named at creation instead of failing at the
    // first hit.
    if (!_view) throw std::invalid_argument("view");
    if (!_enemyModel) throw std::invalid_argument("enemyModel");
    if (!_playerModel) throw std::invalid_argument("playerModel");
    if (!_stateMachineBuilder) throw std::invalid_argument("stateMachineBuilder");
    if (!_floatingTextSpawner) throw std::invalid_argument("floatingTextSpawner");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_gameplayCameraPresenter) throw std::invalid_argument("gameplayCameraPresenter");
    if (!_audioService) throw std::invalid_argument("audioService");
}

void EnemyPresenter::Setup() {
    // A second run would add a second subscription, and each bullet would then count twice.
    if (_fsm) throw std::logic_error("EnemyPresenter::Setup runs once");
    _stateMachineBuilder->AddState<PatrolEnemyStateDriver>(EnemyState::Patrol)
        .AddState<AttackEnemyStateDriver>(EnemyState::Attack)
        .AddState<SeekEnemyStateDriver>(EnemyState::Seek)
        .AddState<DieEnemyStateDriver>(EnemyState::Die);
    _fsm = _stateMachineBuilder->Build(_disposer, {_view, _enemyModel});
    _fsm->ChangeState(EnemyState::Patrol);

    // Weak: the scope may outlive the presenter while its context ends.
    std::weak_ptr<EnemyPresenter> self = weak_from_this();
    // Without a shared owner the weak pointer could never be locked, and every hit would be
    // dropped silently.
    if (self.expired()) throw std::logic_error("An enemy presenter must be owned by a std::shared_ptr");
    // The subscription is handed to the disposer, so it lasts as long as that scope and not as
    // long as this object.
    _disposer->Add(_view->OnHit()->Subscribe([self](const engine::rx::Unit&) {
        if (auto presenter = self.lock()) presenter->OnHit();
    }));
    // The bar is otherwise refreshed only on a hit, so the starting life has to be shown here.
    ShowLife();
    _view->SetQuestionMarkVisible(false);
}

// The order matters: the kind of hit is settled first, then damage is applied, then the feedback
// is shown, and the state changes last.
void EnemyPresenter::OnHit() {
    // Hits that land after death are ignored, so they bring no more damage texts and no second
    // change to Die.
    if (_enemyModel->IsDead()) return;
    EnemyView& view = *_view;
    // Read before the state changes below, because a survivor leaves Patrol for Attack and its
    // next hit is then a normal one. With the player at zero life, a hit on a patrolling enemy is
    // normal too.
    const bool stealthHit = _fsm->State() == EnemyState::Patrol && _playerModel->Life()->Value() > 0;
    if (stealthHit) _audioService->PlaySfx(SfxClipType::CharacterHit, 1, 1);

    const float damage = _enemyModel->Hit(stealthHit);
    const Color color = stealthHit ? kStealthHitColor : kHitColor;
    CharacterView& parts = view.CharacterView();
    HealthBarView* healthBar = parts.HealthBarView();
    // The text starts at the health bar when there is one, and at the enemy's own position
    // otherwise.
    const glm::vec3 textPosition = healthBar ? healthBar->GetTransform().Position() : view.Position();
    _floatingTextSpawner->Spawn(textPosition, DamageText(damage, stealthHit), color);
    ShowLife();
    parts.Flash(color);
    _gameplayCameraPresenter->AddShake(false, stealthHit);

    // Asked again because the hit above may have taken the last of the life.
    if (_enemyModel->IsDead()) {
        _fsm->ChangeState(EnemyState::Die);
        if (healthBar) healthBar->SetVisible(false);
    } else {
        // A survivor goes to Attack from whichever state it was in, so a hit also ends a patrol or
        // a search.
        _fsm->ChangeState(EnemyState::Attack);
    }
}

std::string EnemyPresenter::DamageText(float damage, bool stealthHit) {
    // The shortest text that reads back as the same float: 25 gives "25", 12.5 gives "12.5".
    char digits[32];
    // The shortest form of a float fits well within 32 characters, so the error code is not
    // consulted. The function writes no terminating zero, which is why the text is appended up to
    // the returned end.
    const auto written = std::to_chars(digits, digits + sizeof(digits), damage);
    std::string text = "-";
    text.append(digits, written.ptr);
    if (stealthHit) text.push_back('!');
    return text;
}

void EnemyPresenter::ShowLife() const {
    HealthBarView* healthBar = _view->CharacterView().HealthBarView();
    if (!healthBar) return;
    // The bar takes whole numbers; a sliver of life left must not read as none.
    const int life = static_cast<int>(std::ceil(_enemyModel->Life()->Value()));
    // The maximum is rounded to the nearest whole number while the current life is rounded up:
    // 12.2 of 50 shows as 13 of 50.
    healthBar->SetValue(life, static_cast<int>(std::lround(_enemyModel->MaxLife())));
}

}  // namespace qf
