#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "engine/di/Injection.h"
#include "game/debug/savegames/DebugSavegameConfig.h"
#include "game/debug/savegames/DebugSavegameViews.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/panels/PanelPresenter.h"

namespace qf {

// Replaces the live savegame for testers: a quick save into a device preference, a quick load from
// it, and a button per prepared savegame. A loaded savegame rebuilds the savegame context and
// returns to the main screen; a text that is no savegame leaves everything as it was, the panel
// open. Like the savegame cheats, it refuses to load while a scene switch runs.
class DebugSavegamePanelPresenter final : public PanelPresenter<DebugSavegamePanelView> {
  public:
    using Inject = engine::di::Deps<engine::di::Container, IDisposer, IViewPool<DebugSavegameItemView>,
                                    IDebugSavegameConfig, ISavegameService, IPreferencesManager,
                                    ISceneManagementService>;

    DebugSavegamePanelPresenter(std::shared_ptr<engine::di::Container> container,
                                std::shared_ptr<IDisposer> disposer,
                                std::shared_ptr<IViewPool<DebugSavegameItemView>> itemViewPool,
                                std::shared_ptr<IDebugSavegameConfig> config,
                                std::shared_ptr<ISavegameService> savegameService,
                                std::shared_ptr<IPreferencesManager> preferencesManager,
                                std::shared_ptr<ISceneManagementService> sceneManagementService);

    void QuickSave();
    void QuickLoad();
    void LoadSavegame(const std::string& savegameJson);

  protected:
    void InitializeView() override;

  private:
    std::shared_ptr<IViewPool<DebugSavegameItemView>> _itemViewPool;
    std::shared_ptr<IDebugSavegameConfig> _config;
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
};

}  // namespace qf
