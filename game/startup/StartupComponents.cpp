/*
 * Fills a component registry with the scene component types of the start-up, pairing each C++ type
 * with a string key. The single function takes the registry by reference, keeps no state of its
 * own and creates no component; it only makes the types available by name. The list mixes views,
 * contexts and installers, so a new component of the start-up scenes needs its include and a row
 * here.
 */
#include "game/startup/StartupComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/persistence/signin/AuthenticationView.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/composition/ConfigInstaller.h"
#include "game/startup/composition/GameplayContextInstaller.h"
#include "game/startup/composition/GameplayTemplateInstaller.h"
#include "game/startup/composition/RootContextInstaller.h"
#include "game/startup/composition/RootTemplateInstaller.h"
#include "game/startup/composition/SavegameContextInstaller.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/composition/SceneInstallers.h"
#include "game/startup/consent/GdprPanelView.h"
#include "game/startup/context/SceneContext.h"
#include "game/startup/hud/GameplayHudView.h"
#include "game/startup/hud/MainScreenHud.h"
#include "game/startup/scenes/LoadingScreenView.h"

namespace qf {

void RegisterStartupComponents(engine::scene::ComponentRegistry& registry) {
    // The key is a separate literal and is not derived from the template argument. Renaming a
    // class therefore leaves its key as it was, and a mismatched pair still compiles, so check
    // both halves of a row when editing.
    registry.Register<SceneContext>("SceneContext");
    registry.Register<GameInitializer>("GameInitializer");
    registry.Register<GdprPanelView>("GdprPanelView");
    registry.Register<AuthenticationView>("AuthenticationView");
    registry.Register<LoadingScreenView>("LoadingScreenView");
    registry.Register<SavegameContextView>("SavegameContextView");
    registry.Register<RootContextInstaller>("RootContextInstaller");
    registry.Register<RootTemplateInstaller>("RootTemplateInstaller");
    registry.Register<ConfigInstaller>("ConfigInstaller");
    registry.Register<SavegameContextInstaller>("SavegameContextInstaller");
    registry.Register<LoadingScreenContext>("LoadingScreenContext");
    registry.Register<MainScreenContextInstaller>("MainScreenContextInstaller");
    registry.Register<MainScreenHudView>("MainScreenHudView");
    registry.Register<MainScreenTemplateInstaller>("MainScreenTemplateInstaller");
    registry.Register<GameplayContextInstaller>("GameplayContextInstaller");
    registry.Register<GameplayTemplateInstaller>("GameplayTemplateInstaller");
    registry.Register<GameplayHudView>("GameplayHudView");
}

}  // namespace qf
