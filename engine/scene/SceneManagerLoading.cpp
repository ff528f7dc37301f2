/*
 * Loads and unloads scenes, either at once or through requests that run at the end of the frame.
 * LoadScene and UnloadScene queue a SceneRequest and hand back its task; RunSceneRequests works
 * through the queue with LoadSceneNow and UnloadSceneNow and settles each task with success or an
 * exception. A load goes through building, container setup and injection before the scene is
 * marked live, refreshed and announced. Both unloading and a failed injection clear the scene
 * through UnloadInternal, which leaves its objects in _deadObjects to be freed later.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/FieldCodecs.h"
#include "engine/time/TimeType.h"

#include <filesystem>

#include "engine/scene/SceneManagerInternals.h"

namespace engine::scene {

namespace {

std::string StemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

// --- scenes ---

void SceneManager::RegisterScene(int index, std::string file) { _sceneFiles[index] = std::move(file); }

task::Task<> SceneManager::LoadScene(int index, LoadSceneMode mode) {
    if (!IsSceneRegistered(index))
        throw std::invalid_argument("Scene " + std::to_string(index) + " is not registered");
    SceneRequest request{true, index, mode, {}};
    task::Task<> done = request.done.Task();
    _requests.push_back(std::move(request));
    return done;
}

// An index that is not loaded is reported through the task rather than thrown here, since an
// earlier queued request may still load it.
task::Task<> SceneManager::UnloadScene(int index) {
    SceneRequest request{false, index, LoadSceneMode::Additive, {}};
    task::Task<> done = request.done.Task();
    _requests.push_back(std::move(request));
    return done;
}

Scene& SceneManager::LoadSceneNow(int index, LoadSceneMode mode) {
    auto file = _sceneFiles.find(index);
    if (file == _sceneFiles.end())
        throw std::invalid_argument("Scene " + std::to_string(index) + " is not registered");

    std::unique_ptr<Scene> owned(new Scene(*this, Scene::Kind::Loaded, StemOf(file->second), index,
                                           detail::ContentLoader::Normalize(file->second)));
    // Bad content throws here, before anything loaded is touched.
    const std::vector<GameObject*> built = _content->BuildScene(file->second, *owned);

    if (mode == LoadSceneMode::Single) {
        // While the old scenes go, no scene is active, so a hook that creates a root object gets a
        // logic_error instead of placing it in a dying scene.
        _active = nullptr;
        while (!_scenes.empty()) {
            UnloadInternal(*_scenes.back(), true);
            _scenes.pop_back();
        }
    }
    Scene& scene = *owned;
    _scenes.push_back(std::move(owned));
    if (mode == LoadSceneMode::Single || !_active) _active = &scene;

    try {
        // Injection finishes before the Refresh calls below, so whatever Refresh starts finds the
        // dependencies in place.
        if (_provider) scene._container = _provider(scene);
        if (scene._container) {
            for (GameObject* object : built) {
                for (std::size_t i = 0; i < object->_components.size(); ++i)
                    object->_components[i]->Inject(*scene._container);
            }
        }
    } catch (...) {
        // Unannounced, because the load was never announced either. In Single mode the former
        // scenes are already gone, so _active may end up null.
        UnloadInternal(scene, false);
        auto at =
            std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
        _scenes.erase(at);
        if (_active == &scene) _active = _scenes.empty() ? nullptr : _scenes.front().get();
        throw;
    }

    scene._live = true;
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    for (GameObject* root : roots) {
        // A root handled earlier may have destroyed this one; the pointer can still be read
        // because dead objects are kept until FreeDestroyed.
        if (!root->IsDestroyed()) Refresh(*root);
    }
    _sceneLoaded->OnNext(&scene);
    return scene;
}

void SceneManager::UnloadSceneNow(Scene& scene) {
    auto at = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (at == _scenes.end()) throw std::invalid_argument("The scene \"" + scene.Name() + "\" is not loaded");
    if (_scenes.size() == 1) throw std::logic_error("Unloading the last loaded scene is not supported");
    // The first other scene takes over before any hook runs: with A and B loaded in that order,
    // unloading A activates B and unloading B activates A.
    if (_active == &scene) _active = (at == _scenes.begin() ? at + 1 : _scenes.begin())->get();
    UnloadInternal(scene, true);
    // Searched again because hooks and subscribers may have changed _scenes and invalidated the
    // iterator.
    at = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    _scenes.erase(at);
}

void SceneManager::UnloadInternal(Scene& scene, bool announce) {
    // Two passes catch what OnDestroy hooks create in the scene; anything later goes unhooked.
    for (int pass = 0; pass < 2 && !scene._roots.empty(); ++pass) {
        std::vector<GameObject*> roots = scene.GetRootGameObjects();
        for (GameObject* root : roots) DestroyObjectNow(*root);
    }
    scene._live = false;
    while (!scene._roots.empty()) {
        std::vector<GameObject*> objects;
        detail::CollectTree(*scene._roots.back(), objects);
        for (GameObject* object : objects) {
            for (auto& component : object->_components) KillComponent(*component);
        }
        _deadObjects.push_back(Detach(*scene._roots.back()));
    }
    try {
        // Disposed only after the OnDestroy hooks have run, so these can still use what it holds;
        // the container reference is dropped after that.
        scene._disposables->Dispose();
    } catch (const std::exception& error) {
        device::Console::Error("Disposing scene \"" + scene.Name() + "\" threw: " + error.what());
    }
    scene._container.reset();
    if (announce) _sceneUnloaded->OnNext(&scene);
}

void SceneManager::SetActiveScene(Scene& scene) {
    const bool loaded = std::any_of(_scenes.begin(), _scenes.end(),
                                    [&](const auto& s) { return s.get() == &scene && s->_live; });
    if (!loaded) throw std::invalid_argument("Only a loaded scene can be active");
    _active = &scene;
}

Scene* SceneManager::GetSceneByIndex(int index) const {
    for (const auto& scene : _scenes) {
        // With the same index loaded twice, the earliest one in the list is returned, so
        // UnloadScene removes the oldest first.
        if (scene->_live && scene->_buildIndex == index) return scene.get();
    }
    return nullptr;
}

void SceneManager::RunSceneRequests() {
    if (_requests.empty()) return;
    // Requests run in the order they were made: with another scene loaded, an additive load of 3
    // followed by an unload of 3 does both in this frame.
    std::vector<SceneRequest> requests = std::move(_requests);
    _requests.clear();
    for (SceneRequest& request : requests) {
        try {
            if (request.load) {
                LoadSceneNow(request.index, request.mode);
            } else {
                Scene* scene = GetSceneByIndex(request.index);
                if (!scene)
                    throw std::invalid_argument("Scene " + std::to_string(request.index) + " is not loaded");
                UnloadSceneNow(*scene);
            }
        } catch (...) {
            request.done.TrySetException(std::current_exception());
            continue;
        }
        // Awaiting code continues inside this call; what it requests waits for the next frame.
        request.done.TrySetResult();
    }
}

}  // namespace engine::scene
