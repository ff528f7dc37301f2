/*
 * Runs the first load, the switches through the Loading scene and the rebuild of the savegame
 * context, each as a coroutine. The _loading flag admits one at a time: the public methods set it
 * before starting, and the ways out of a coroutine have to clear it. A switch requested meanwhile
 * is dropped, while a reload waits in _reloadQueued until a first load or a switch picks it up at
 * its end. Before a scene loads, NameParent sets the container its contexts hang off: the root's
 * for a reload's Loading scene, otherwise the savegame's.
 */
#include "game/startup/SceneManagementService.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaiters.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/AwaitCompletion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/time/ITimeScaleService.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "game/ui/blockers/IRaycastBlockerService.h"
#include "game/ui/blockers/IRaycastMaskBlockerService.h"

namespace qf {

namespace {

constexpr int RootScene = static_cast<int>(SceneIndex::Root);
constexpr int LoadingScene = static_cast<int>(SceneIndex::Loading);

// Used in the member initialisers, so a null dependency fails construction with the parameter's
// name and the methods need not check the members.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> value, const char* name) {
    if (!value) throw std::invalid_argument(name);
    return value;
}

}  // namespace

SceneManagementService::SceneManagementService(std::shared_ptr<engine::di::Container> rootContainer,
                                               std::shared_ptr<SavegameContextView> savegameContextTemplate,
                                               std::shared_ptr<ISavegameService> savegameService,
                                               std::shared_ptr<IPauseService> pauseService,
                                               std::shared_ptr<LoadingScreenView> loadingScreenTemplate,
                                               std::shared_ptr<IDisposer> disposer,
                                               std::shared_ptr<ContextHierarchy> hierarchy,
                                               std::shared_ptr<ILogger> logger)
    : _rootContainer(Required(std::move(rootContainer), "rootContainer")),
      _savegameContextTemplate(Required(std::move(savegameContextTemplate), "savegameContextTemplate")),
      _savegameService(Required(std::move(savegameService), "savegameService")),
      _pauseService(Required(std::move(pauseService), "pauseService")),
      _loadingScreenTemplate(Required(std::move(loadingScreenTemplate), "loadingScreenTemplate")),
      _disposer(Required(std::move(disposer), "disposer")),
      _hierarchy(Required(std::move(hierarchy), "hierarchy")),
      _logger(Required(std::move(logger), "logger")->SetTag("SceneManagementService")) {}

engine::scene::SceneManager& SceneManagementService::Scenes() const { return _hierarchy->Scenes(); }

void SceneManagementService::SwitchToGameplayScene() { SwitchScenes(static_cast<int>(SceneIndex::Gameplay)); }

void SceneManagementService::SwitchToMainScene() { SwitchScenes(static_cast<int>(SceneIndex::Main)); }

void SceneManagementService::SwitchScenes(int toSceneIndex) {
    if (_loading) return;
    // Set here and not in the coroutine, so a second request meets it however soon it comes.
    _loading = true;
    // The coroutine holds a shared pointer to the service, which keeps it alive across the waits.
    // The service must therefore itself be owned by a shared_ptr.
    SwitchScenesAsync(shared_from_this(), toSceneIndex).Forget();
}

engine::task::Task<> SceneManagementService::LoadInitialScene(
    int sceneIndexToLoad, engine::scene::Handle<engine::ui::CanvasGroup> rootCanvasGroup) {
    // The caller's wait ends at once here, without a scene having been loaded by this call.
    if (_loading) return engine::task::CompletedTask();
    _loading = true;
    return LoadInitialSceneAsync(shared_from_this(), sceneIndexToLoad, std::move(rootCanvasGroup));
}

void SceneManagementService::ReloadSavegameScene() {
    if (_loading) {
        // A flag, not a count: three requests during one switch lead to a single reload.
        _reloadQueued = true;
        return;
    }
    _loading = true;
    ReloadSavegameSceneAsync(shared_from_this()).Forget();
}

engine::task::Task<> SceneManagementService::LoadInitialSceneAsync(
    std::shared_ptr<SceneManagementService> self, int sceneIndexToLoad,
    engine::scene::Handle<engine::ui::CanvasGroup> rootCanvasGroup) {
    try {
        engine::scene::SceneManager& scenes = self->Scenes();
        const engine::task::CancellationToken token = self->_disposer->CancellationToken();
        self->_currentSavegameContext = self->CreateSavegameContext();
        // Must follow CreateSavegameContext, which names the root as parent. Without this the
        // scene would hang off the root container and not off the savegame's.
        self->_hierarchy->NameParent(self->SavegameContainer());
        engine::task::Task<> loaded =
            scenes.LoadScene(sceneIndexToLoad, engine::scene::LoadSceneMode::Additive);
        co_await loaded;
        co_await engine::task::NextFrame();
        // The waits without a token still end when the game quits; nothing may run on after that.
        token.ThrowIfCancellationRequested();
        if (rootCanvasGroup) {
            // The group can vanish between frames, so both lambdas look at the handle anew on each
            // call.
            auto fade = engine::tween::To<float>(
                [rootCanvasGroup] { return rootCanvasGroup ? rootCanvasGroup->Alpha() : 0.0f; },
                [rootCanvasGroup](const float& alpha) {
                    if (auto* group = rootCanvasGroup.Get()) group->SetAlpha(alpha);
                },
                0.0f, RootCanvasFadeDuration);
            fade->SetUpdate(true);
            engine::task::Task<> faded = engine::tween::AwaitCompletion(fade, token);
            co_await faded;
        }
        // Comes after the fade because the start screen belongs to the root scene and would vanish
        // with it.
        engine::task::Task<> unloaded = scenes.UnloadScene(RootScene);
        co_await unloaded;
    } catch (...) {
        // Unlike the switch and the reload, this one passes the error on: GameInitializer awaits
        // it and records it in the outcome.
        self->_loading = false;
        throw;
    }
    self->Finish();
    // Finish has cleared _loading by now; otherwise this call would only queue itself again.
    if (std::exchange(self->_reloadQueued, false)) self->ReloadSavegameScene();
}

engine::task::Task<> SceneManagementService::SwitchScenesAsync(std::shared_ptr<SceneManagementService> self,
                                                               int toSceneIndex) {
    bool finished = false;
    try {
        engine::scene::SceneManager& scenes = self->Scenes();
        const engine::task::CancellationToken token = self->_disposer->CancellationToken();
        self->_onSceneSwitchStarted->OnNext({});
        self->RestartTime();
        co_await engine::task::NextFrame(token);

        std::shared_ptr<engine::di::Container> savegameContainer = self->SavegameContainer();
        engine::scene::Handle<LoadingScreenView> overlay =
            InstantiateTemplateForComponent(*savegameContainer, *self->_loadingScreenTemplate);
        // Recover cannot see the coroutine's locals and finds the overlay through this member.
        self->_overlay = overlay;
        engine::task::Task<> shown = overlay->Show(token);
        co_await shown;

        // Loading replaces every scene at the end of this frame; the old scene still exists while
        // the savegame is written.
        self->_hierarchy->NameParent(savegameContainer);
        engine::task::Task<> loadingShown =
            scenes.LoadScene(LoadingScene, engine::scene::LoadSceneMode::Single);
        self->_savegameService->Save();
        co_await engine::task::NextFrame(token);
        co_await loadingShown;

        self->ClearInputBlockers();
        // Looked up again after the waits, so a savegame context that has gone in the meantime
        // ends the switch with an error.
        self->_hierarchy->NameParent(self->SavegameContainer());
        // Additive keeps the Loading scene in place until the target has loaded and become the
        // active scene.
        engine::task::Task<> loaded = scenes.LoadScene(toSceneIndex, engine::scene::LoadSceneMode::Additive);
        co_await loaded;
        engine::scene::Scene* target = scenes.GetSceneByIndex(toSceneIndex);
        if (!target)
            throw std::logic_error("Scene " + std::to_string(toSceneIndex) + " is gone after its load");
        scenes.SetActiveScene(*target);
        engine::task::Task<> loadingGone = scenes.UnloadScene(LoadingScene);
        co_await loadingGone;

        if (overlay) {
            co_await engine::task::NextFrame();
            token.ThrowIfCancellationRequested();
            // Tested again because the overlay may have been destroyed during the frame just
            // waited for.
            if (overlay) {
                engine::task::Task<> hidden = overlay->HideAndDestroy();
                co_await hidden;
                token.ThrowIfCancellationRequested();
            }
        }
        self->_overlay.Reset();
        // Lets Finish run outside the try, so an exception from an observer of OnSceneInitialized
        // is not handled as a failed switch.
        finished = true;
    } catch (const engine::task::OperationCanceledException&) {
        // The root scope ended: the game is quitting.
        self->_loading = false;
        self->_overlay.Reset();
    } catch (const std::exception& error) {
        self->Recover(error);
    }
    if (finished) {
        self->Finish();
        // Resets time a second time, for a pause or slow motion begun during the switch or by an
        // observer that Finish has just told.
        self->RestartTime();
    }
    // An observer of Finish may already have begun another switch. ReloadSavegameScene then finds
    // _loading set and queues the request again, so it is not lost.
    if (std::exchange(self->_reloadQueued, false)) self->ReloadSavegameScene();
}

engine::task::Task<> SceneManagementService::ReloadSavegameSceneAsync(
    std::shared_ptr<SceneManagementService> self) {
    bool rebuilt = false;
    try {
        engine::scene::SceneManager& scenes = self->Scenes();
        const engine::task::CancellationToken token = self->_disposer->CancellationToken();
        // The current scene hangs off the savegame context that is about to go, so it ends
        // first; Loading hangs off the root meanwhile.
        self->_hierarchy->NameParent(self->_rootContainer);
        engine::task::Task<> loadingShown =
            scenes.LoadScene(LoadingScene, engine::scene::LoadSceneMode::Single);
        co_await loadingShown;
        // The wait above has seen the old scene out, so no scene depends on this context any more.
        if (auto* previous = self->_currentSavegameContext.Get()) scenes.Destroy(previous->GetGameObject());
        self->_currentSavegameContext.Reset();
        // Gives the destroyed context a frame to go before its successor is built.
        co_await engine::task::NextFrame(token);
        self->_currentSavegameContext = self->CreateSavegameContext();
        rebuilt = true;
    } catch (const engine::task::OperationCanceledException&) {
        self->_loading = false;
    } catch (const std::exception& error) {
        self->Recover(error);
    }
    if (rebuilt) {
        // Has to be cleared first, or SwitchToMainScene would drop the request. No wait lies
        // between the two lines, so no other request gets in. Finish is not called here: the
        // switch announces the new scene, and observers hear of a reload once.
        self->_loading = false;
        self->SwitchToMainScene();
    }
}

// Returns a context that has run, or throws without leaving the copy behind. Callers store the
// result only on success, so a failed copy never becomes the current context.
engine::scene::Handle<SavegameContextView> SceneManagementService::CreateSavegameContext() {
    _hierarchy->NameParent(_rootContainer);
    engine::scene::Handle<SavegameContextView> copy =
        InstantiateTemplateForComponent(*_rootContainer, *_savegameContextTemplate);
    try {
        copy->Run();
    } catch (...) {
        if (auto* view = copy.Get()) Scenes().Destroy(view->GetGameObject());
        throw;
    }
    return copy;
}

// Never returns null: a missing view and a view without a container both throw, which the
// coroutines handle like any other failed step.
std::shared_ptr<engine::di::Container> SceneManagementService::SavegameContainer() const {
    auto* view = _currentSavegameContext.Get();
    auto container = view ? view->GetContainer() : nullptr;
    if (!container) throw std::logic_error("There is no live savegame context");
    return container;
}

void SceneManagementService::ClearInputBlockers() {
    // The blockers come with the user interface framework; without it there is nothing to lift.
    if (auto blockers = _rootContainer->TryResolve<IRaycastBlockerService>()) blockers->ClearAll();
    if (auto maskBlocker = _rootContainer->TryResolve<IRaycastMaskBlockerService>()) maskBlocker->Remove();
}

void SceneManagementService::RestartTime() {
    _pauseService->Unpause();
    // Slow motion is no pause, and must not outlive the level that started it either.
    _rootContainer->Resolve<ITimeScaleService>()->Reset();
}

// Clears away what a broken run may leave: the overlay, input blockers, a pause or slow motion.
// Scenes already loaded stay as they are. The cleanup has its own try because the last line must
// be reached: with _loading stuck at true, later switches would all be dropped.
void SceneManagementService::Recover(const std::exception& error) {
    _logger->Exception(error);
    try {
        if (auto* overlay = _overlay.Get()) Scenes().DestroyImmediate(overlay->GetGameObject());
        _overlay.Reset();
        ClearInputBlockers();
        RestartTime();
    } catch (const std::exception& cleanup) {
        _logger->Exception(cleanup);
    }
    _loading = false;
}

void SceneManagementService::Finish() {
    // Cleared before the observers are told, so one of them can request the next switch from its
    // callback.
    _loading = false;
    _onSceneInitialized->OnNext({});
}

}  // namespace qf
