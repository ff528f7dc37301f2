/*
 * Ties each component type to the name that content uses for it, in the registry the caller passes
 * in. It keeps no state of its own. Register takes the concrete type as a template argument, which
 * is why the component headers are included here.
 */
#include "game/ui/UiFrameworkComponents.h"

#include "game/ui/blockers/RaycastBlockerView.h"
#include "game/ui/blockers/RaycastMaskBackground.h"
#include "game/ui/blockers/RaycastMaskBlockerView.h"
#include "game/ui/buttons/AdReactiveButton.h"
#include "game/ui/buttons/ClickCounter.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/buttons/ReactiveToggle.h"
#include "game/ui/buttons/RewardedVideoStateMapping.h"
#include "game/ui/hud/HudViews.h"
#include "game/ui/panels/PanelConfig.h"
#include "game/ui/panels/PanelView.h"

namespace qf {

void RegisterUiFrameworkComponents(engine::scene::ComponentRegistry& registry) {
    // The string is what content looks up, so it must stay the same when a class is renamed, or
    // the content must change with it.
    registry.Register<PanelConfig>("PanelConfig");
    registry.Register<PanelView>("PanelView");
    registry.Register<RaycastBlockerView>("RaycastBlockerView");
    registry.Register<RaycastMaskBlockerView>("RaycastMaskBlockerView");
    registry.Register<RaycastMaskBackground>("RaycastMaskBackground");
    registry.Register<ReactiveButton>("ReactiveButton");
    registry.Register<AdReactiveButton>("AdReactiveButton");
    registry.Register<RewardedVideoStateMapping>("RewardedVideoStateMapping");
    registry.Register<ReactiveToggle>("ReactiveToggle");
    registry.Register<ClickCounter>("ClickCounter");
    registry.Register<HudCoinsView>("HudCoinsView");
    registry.Register<HudEnergyView>("HudEnergyView");
}

}  // namespace qf
