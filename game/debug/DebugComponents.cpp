/*
 * Registers the debug component classes under the names that scenes and templates use, so renaming
 * a class must leave its string unchanged or the content has to follow.
 */
#include "game/debug/DebugComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/debug/DevContextInstaller.h"
#include "game/debug/savegames/DebugSavegameViews.h"

namespace qf {

void RegisterDebugComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<DebugSavegamePanelView>("DebugSavegamePanelView");
    registry.Register<DebugSavegameItemView>("DebugSavegameItemView");
    registry.Register<DevContextInstaller>("DevContextInstaller");
    registry.Register<DevSceneServicesInstaller>("DevSceneServicesInstaller");
}

}  // namespace qf
