#pragma once

#include <memory>
#include <string>

#include "engine/di/Factory.h"
#include "engine/di/Injection.h"
#include "engine/scene/Handle.h"
#include "game/foundation/Color.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/statemachine/IStateMachineBuilder.h"
#include "game/gameplay/camera/IGameplayCameraPresenter.h"
#include "game/gameplay/enemies/EnemyState.h"
#include "game/gameplay/enemies/IEnemyModel.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/services/audio/IAudioService.h"
#include "game/ui/floatingtext/IFloatingTextSpawner.h"

namespace qf {

class EnemyPresenter;
class EnemyView;

using IEnemyPresenterFactory =
    engine::di::IFactory<EnemyPresenter, engine::scene::Handle<EnemyView>, std::shared_ptr<IEnemyModel>>;

// One enemy's behaviour: builds its four-state machine, starts it patrolling and turns every hit
// of the player's bullets into damage, feedback and a change of state. A hit on a patrolling enemy
// while the player lives is a stealth hit.
class EnemyPresenter final : public std::enable_shared_from_this<EnemyPresenter> {
  public:
    using Inject = engine::di::Deps<engine::di::Value<engine::scene::Handle<EnemyView>>, IEnemyModel,
                                    IPlayerModel, IStateMachineBuilder<EnemyState>, IFloatingTextSpawner,
                                    IGameplayCameraPresenter, IAudioService, IDisposer>;

    static constexpr Color kStealthHitColor{1, 0, 0, 1};
    static constexpr Color kHitColor{1, 1, 1, 1};

    // Creates the presenter with the view and the model and runs Setup on it.
    class Factory final : public CustomFactory<engine::scene::Handle<EnemyView>, std::shared_ptr<IEnemyModel>,
                                               EnemyPresenter, EnemyPresenter> {
      public:
        using CustomFactory::CustomFactory;

      protected:
        void OnCreated(EnemyPresenter& presenter) override { presenter.Setup(); }
    };

    EnemyPresenter(engine::scene::Handle<EnemyView> view, std::shared_ptr<IEnemyModel> enemyModel,
                   std::shared_ptr<IPlayerModel> playerModel,
                   std::shared_ptr<IStateMachineBuilder<EnemyState>> stateMachineBuilder,
                   std::shared_ptr<IFloatingTextSpawner> floatingTextSpawner,
                   std::shared_ptr<IGameplayCameraPresenter> gameplayCameraPresenter,
                   std::shared_ptr<IAudioService> audioService, std::shared_ptr<IDisposer> disposer);
    EnemyPresenter(const EnemyPresenter&) = delete;
    EnemyPresenter& operator=(const EnemyPresenter&) = delete;

    // Builds and starts the machine in Patrol and listens to the view's hits. The presenter must
    // be owned by a std::shared_ptr by then, as the factory's are.
    void Setup();
    void OnHit();

    // Null before Setup.
    const std::shared_ptr<StateMachine<EnemyState>>& Machine() const noexcept { return _fsm; }
    const std::shared_ptr<IEnemyModel>& Model() const noexcept { return _enemyModel; }

    // "-25" for a normal hit, "-25!" for a stealth hit.
    static std::string DamageText(float damage, bool stealthHit);

  private:
    void ShowLife() const;

    engine::scene::Handle<EnemyView> _view;
    std::shared_ptr<IEnemyModel> _enemyModel;
    std::shared_ptr<IPlayerModel> _playerModel;
    std::shared_ptr<IStateMachineBuilder<EnemyState>> _stateMachineBuilder;
    std::shared_ptr<IFloatingTextSpawner> _floatingTextSpawner;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IGameplayCameraPresenter> _gameplayCameraPresenter;
    std::shared_ptr<IAudioService> _audioService;
    std::shared_ptr<StateMachine<EnemyState>> _fsm;
};

}  // namespace qf
