/*
 * Ties the agent's class to the name under which content asks for it.
 */
#include "game/gameplay/navigation/NavigationComponents.h"

#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"

namespace qf {

void RegisterNavigationComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<PlayerControllerNavigationAgent>("PlayerControllerNavigationAgent");
}

}  // namespace qf
