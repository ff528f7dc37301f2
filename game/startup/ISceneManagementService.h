#pragma once

#include "engine/rx/Observable.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"

namespace engine::ui {
class CanvasGroup;
}

namespace qf {

// Build indices of the four scenes, in the order of the build's scene list.
enum class SceneIndex : int {
    Root = 0,
    Loading = 1,
    Main = 2,
    Gameplay = 3,
};

// The scene sequence of the game. Switches are fire-and-forget: a switch requested while one
// runs is dropped, so callers must not rely on the switch having happened when they return.
class ISceneManagementService {
  public:
    virtual ~ISceneManagementService() = default;

    virtual void SwitchToGameplayScene() = 0;
    virtual void SwitchToMainScene() = 0;
    // One unit after the first load and after every finished switch.
    virtual engine::rx::Observable<engine::rx::Unit> OnSceneInitialized() const = 0;
    // One unit at the start of every switch, never for the first load.
    virtual engine::rx::Observable<engine::rx::Unit> OnSceneSwitchStarted() const = 0;
    // The first load from the root scene: the savegame context, the scene added, the start screen
    // faded out and the root scene unloaded. Does nothing while a load runs.
    virtual engine::task::Task<> LoadInitialScene(
        int sceneIndexToLoad, engine::scene::Handle<engine::ui::CanvasGroup> rootCanvasGroup) = 0;
    // Rebuilds the savegame context over the live savegame, then switches to the main scene. A
    // request made while a switch runs waits for it to end.
    virtual void ReloadSavegameScene() = 0;
    // True from the request of a load, switch or savegame reload until it has ended. A service
    // that never switches scenes need not say.
    virtual bool IsSwitching() const { return false; }
};

}  // namespace qf
