#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Container.h"
#include "engine/di/Injection.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/pause/IPauseService.h"

namespace engine::scene {
class SceneManager;
}

namespace qf {

class ContextHierarchy;
class LoadingScreenView;
class SavegameContextView;

// The scene sequence and the lifetime of the savegame context. Every switch runs behind the
// loading overlay: the overlay shows, Loading replaces every scene (ending the old scene and
// its context) while the savegame is saved, the input blockers are lifted, the target loads
// additively and becomes active, Loading goes and the overlay fades away.
//
// A failing step is logged with its exception; the overlay and the blockers are removed, the
// busy flag cleared and time restarted, so the game never hangs behind the overlay. Every switch
// unpauses and puts the time scale back to 1 at its start and its end. A savegame reload asked
// for while a load or switch runs is queued and runs after it.
class SceneManagementService : public ISceneManagementService,
                               public std::enable_shared_from_this<SceneManagementService> {
  public:
    using Interfaces = std::tuple<ISceneManagementService>;
    using Inject = engine::di::Deps<engine::di::Container, SavegameContextView, ISavegameService,
                                    IPauseService, LoadingScreenView, IDisposer, ContextHierarchy, ILogger>;

    static constexpr float RootCanvasFadeDuration = 0.5f;

    SceneManagementService(std::shared_ptr<engine::di::Container> rootContainer,
                           std::shared_ptr<SavegameContextView> savegameContextTemplate,
                           std::shared_ptr<ISavegameService> savegameService,
                           std::shared_ptr<IPauseService> pauseService,
                           std::shared_ptr<LoadingScreenView> loadingScreenTemplate,
                           std::shared_ptr<IDisposer> disposer, std::shared_ptr<ContextHierarchy> hierarchy,
                           std::shared_ptr<ILogger> logger);

    void SwitchToGameplayScene() override;
    void SwitchToMainScene() override;
    engine::rx::Observable<engine::rx::Unit> OnSceneInitialized() const override {
        return _onSceneInitialized;
    }
    engine::rx::Observable<engine::rx::Unit> OnSceneSwitchStarted() const override {
        return _onSceneSwitchStarted;
    }
    engine::task::Task<> LoadInitialScene(
        int sceneIndexToLoad, engine::scene::Handle<engine::ui::CanvasGroup> rootCanvasGroup) override;
    void ReloadSavegameScene() override;

    bool IsSwitching() const override { return _loading; }
    bool IsLoading() const { return _loading; }
    bool IsReloadQueued() const { return _reloadQueued; }
    // The overlay of the running switch; null between switches.
    const engine::scene::Handle<LoadingScreenView>& Overlay() const { return _overlay; }
    const engine::scene::Handle<SavegameContextView>& CurrentSavegameContext() const {
        return _currentSavegameContext;
    }

  private:
    static engine::task::Task<> LoadInitialSceneAsync(
        std::shared_ptr<SceneManagementService> self, int sceneIndexToLoad,
        engine::scene::Handle<engine::ui::CanvasGroup> rootCanvasGroup);
    static engine::task::Task<> SwitchScenesAsync(std::shared_ptr<SceneManagementService> self,
                                                  int toSceneIndex);
    static engine::task::Task<> ReloadSavegameSceneAsync(std::shared_ptr<SceneManagementService> self);

    void SwitchScenes(int toSceneIndex);
    engine::scene::Handle<SavegameContextView> CreateSavegameContext();
    std::shared_ptr<engine::di::Container> SavegameContainer() const;
    void ClearInputBlockers();
    void RestartTime();
    // After a failed step: nothing of the switch may stay in the player's way.
    void Recover(const std::exception& error);
    void Finish();

    engine::scene::SceneManager& Scenes() const;

    std::shared_ptr<engine::di::Container> _rootContainer;
    std::shared_ptr<SavegameContextView> _savegameContextTemplate;
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<IPauseService> _pauseService;
    std::shared_ptr<LoadingScreenView> _loadingScreenTemplate;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ContextHierarchy> _hierarchy;
    std::shared_ptr<ILogger> _logger;

    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _onSceneSwitchStarted =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _onSceneInitialized =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    bool _loading = false;
    bool _reloadQueued = false;
    engine::scene::Handle<SavegameContextView> _currentSavegameContext;
    engine::scene::Handle<LoadingScreenView> _overlay;
};

}  // namespace qf
