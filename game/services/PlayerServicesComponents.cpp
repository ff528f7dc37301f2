/*
 * Registers two panel views by class and by string; the strings are separate literals, so renaming
 * a class leaves them unchanged.
 */
#include "game/services/PlayerServicesComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/rateus/RateUsPanelView.h"
#include "game/services/settings/SettingsPanelView.h"

namespace qf {

void RegisterPlayerServicesComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<SettingsPanelView>("SettingsPanelView");
    registry.Register<RateUsPanelView>("RateUsPanelView");
}

}  // namespace qf
