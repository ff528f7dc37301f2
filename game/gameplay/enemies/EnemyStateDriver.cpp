/*
 * Gives the enemy states their shared access to the view, the model, the player and the
 * configuration. The sight test and the cone colour treat the view cone as optional, while the
 * navigation agent is required once a state asks for it.
 */
#include "game/gameplay/enemies/EnemyStateDriver.h"

#include <stdexcept>
#include <utility>

#include "engine/render/components/MeshRenderer.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/player/PlayerView.h"

namespace qf {

EnemyStateDriver::EnemyStateDriver(const std::shared_ptr<EnemyStateMachine>& stateMachine,
                                   engine::scene::Handle<EnemyView> view, std::shared_ptr<IEnemyModel> model,
                                   std::shared_ptr<qf::PlayerView> playerView,
                                   std::shared_ptr<IEnemyConfig> config)
    : StateDriver<EnemyState>(stateMachine),
      _view(std::move(view)),
      _model(std::move(model)),
      _playerView(std::move(playerView)),
      _config(std::move(config)) {
    // Checked here once, so the accessors can dereference the model, the player's view and the
    // configuration without testing them again.
    if (!_view) throw std::invalid_argument("view");
    if (!_model) throw std::invalid_argument("model");
    if (!_playerView) throw std::invalid_argument("playerView");
    if (!_config) throw std::invalid_argument("config");
}

bool EnemyStateDriver::CanSeePlayer() const {
    LineOfSightView* sight = View().LineOfSightView();
    // An enemy without a view cone is blind: it never sees the player, and no error is raised.
    if (!sight) return false;
    return sight->CanSeeTarget(_playerView->Position(), kPlayerSampleRadius);
}

EnemyView& EnemyStateDriver::View() const { return *_view; }

PlayerControllerNavigationAgent& EnemyStateDriver::Agent() const {
    PlayerControllerNavigationAgent* agent = View().NavigationAgent();
    // The agent is looked up at each call, and the message carries the enemy's name so that the
    // faulty object can be found in its scene.
    if (!agent) throw std::logic_error("The enemy \"" + View().Name() + "\" has no navigation agent");
    return *agent;
}

void EnemyStateDriver::SetConeMaterial(const std::shared_ptr<engine::render::Material>& material) const {
    LineOfSightView* sight = View().LineOfSightView();
    // Either the cone or its renderer may be absent, and the colour change is then skipped.
    if (engine::render::MeshRenderer* renderer = sight ? sight->Renderer() : nullptr)
        renderer->SetMaterial(material);
}

}  // namespace qf
