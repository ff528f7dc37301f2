#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Handle.h"
#include "engine/task/CancellationToken.h"
#include "game/foundation/statemachine/StateDriver.h"
#include "game/foundation/statemachine/StateMachine.h"
#include "game/gameplay/enemies/EnemyState.h"
#include "game/gameplay/enemies/IEnemyConfig.h"
#include "game/gameplay/enemies/IEnemyModel.h"

namespace qf {

class EnemyView;
class PlayerControllerNavigationAgent;
class PlayerView;

using EnemyStateMachine = StateMachine<EnemyState>;

// The base of the four enemy states: the enemy's view, model and configuration, the player's view
// and the one sight test every state shares. The drivers decide in the late phase, after the
// characters and the navigation agents have moved.
class EnemyStateDriver : public StateDriver<EnemyState> {
  public:
    EnemyStateDriver(const std::shared_ptr<EnemyStateMachine>& stateMachine,
                     engine::scene::Handle<EnemyView> view, std::shared_ptr<IEnemyModel> model,
                     std::shared_ptr<qf::PlayerView> playerView, std::shared_ptr<IEnemyConfig> config);

    // The enemy's cone sees the player's position, with the sample radius of a character.
    bool CanSeePlayer() const;

  protected:
    static constexpr float kPlayerSampleRadius = 0.33f;

    // Throw std::logic_error once the view has gone with its scene.
    EnemyView& View() const;
    PlayerControllerNavigationAgent& Agent() const;
    IEnemyModel& Model() const { return *_model; }
    qf::PlayerView& PlayerView() const { return *_playerView; }
    const IEnemyConfig& Config() const { return *_config; }

    // The state's colour on the view cone, shared with every enemy in that state.
    void SetConeMaterial(const std::shared_ptr<engine::render::Material>& material) const;
    // Cancelled when the machine leaves the state.
    engine::task::CancellationToken StateToken() const { return Disposer()->CancellationToken(); }

  private:
    engine::scene::Handle<EnemyView> _view;
    std::shared_ptr<IEnemyModel> _model;
    std::shared_ptr<qf::PlayerView> _playerView;
    std::shared_ptr<IEnemyConfig> _config;
};

}  // namespace qf
