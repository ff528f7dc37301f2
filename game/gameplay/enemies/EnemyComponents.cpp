/*
 * Registers the enemy components under the names that content files use, so that scenes can create
 * them.
 */
#include "game/gameplay/enemies/EnemyComponents.h"

#include "game/gameplay/enemies/EnemyPatrolPath.h"
#include "game/gameplay/enemies/EnemyView.h"

namespace qf {

void RegisterEnemyComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<EnemyPatrolPath>("EnemyPatrolPath");
    registry.Register<EnemyView>("EnemyView");
}

}  // namespace qf
