/*
 * Ties two component classes to the type names content files use, so renaming a class must leave
 * these strings unchanged.
 */
#include "game/gameplay/lineofsight/LineOfSightComponents.h"

#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/lineofsight/ShootingRadiusView.h"

namespace qf {

void RegisterLineOfSightComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<LineOfSightView>("LineOfSightView");
    registry.Register<ShootingRadiusView>("ShootingRadiusView");
}

}  // namespace qf
