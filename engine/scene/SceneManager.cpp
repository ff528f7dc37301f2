/*
 * Sets up the world a game runs in, ties it to the frame loop and takes it down again. The
 * constructor creates the persistent, template and first active scenes, then adds a loop handler
 * for each phase the manager takes part in. The destructor cuts the loop off first, then destroys
 * the scenes while the manager's members still exist.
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
#include "engine/scene/SceneManagerInternals.h"
#include "engine/time/TimeType.h"

namespace engine::scene {

namespace {

SceneManager* currentManager = nullptr;

}  // namespace

SceneManager::SceneManager(loop::FrameLoop& loop, SceneManagerOptions options)
    : _loop(loop),
      _registry(options.registry ? options.registry : &ComponentRegistry::Global()),
      _contentRoot(std::move(options.contentRoot)),
      _previousCurrent(currentManager) {
    // Scene's constructor is private and open to this class as a friend, which std::make_unique is
    // not, hence reset with new.
    _persistent.reset(new Scene(*this, Scene::Kind::Persistent, "DontDestroyOnLoad", -1, ""));
    _persistent->_live = true;
    // _live stays false here, unlike in the other two scenes, so IsLoaded() reads false for the
    // template scene.
    _templates.reset(new Scene(*this, Scene::Kind::Templates, "Templates", -1, ""));
    std::unique_ptr<Scene> untitled(new Scene(*this, Scene::Kind::Loaded, "Untitled", -1, ""));
    untitled->_live = true;
    _active = untitled.get();
    _scenes.push_back(std::move(untitled));
    _content = std::make_unique<detail::ContentLoader>(*this);

    // Headroom so that ordinary frames never grow these.
    for (HookList& list : _hooks) list.items.reserve(256);
    _startQueue.reserve(256);
    _contacts.reserve(64);
    _contactsRunning.reserve(64);

    namespace HandlerOrder = loop::HandlerOrder;
    using loop::Phase;
    // Flushing here too lets a component whose Start is due join in time for this FixedUpdate pass
    // instead of waiting for Update.
    _loopHooks.push_back(_loop.AddHandler(Phase::FixedUpdate, HandlerOrder::Ticks, [this] {
        FlushStarts();
        RunHooks(Hook::FixedUpdate);
    }));
    _loopHooks.push_back(
        _loop.AddHandler(Phase::PhysicsEvents, HandlerOrder::Ticks, [this] { RunContacts(); }));
    _loopHooks.push_back(_loop.AddHandler(Phase::Update, HandlerOrder::Ticks, [this] {
        FlushStarts();
        RunHooks(Hook::Update);
    }));
    _loopHooks.push_back(
        _loop.AddHandler(Phase::LateUpdate, HandlerOrder::Ticks, [this] { RunHooks(Hook::LateUpdate); }));
    _loopHooks.push_back(
        _loop.AddHandler(Phase::EndOfFrame, HandlerOrder::Ticks, [this] { RunEndOfFrame(); }));
    // Set last: if anything above throws, the destructor does not run, and the pointer would be
    // left on a dead manager.
    currentManager = this;
}

SceneManager::~SceneManager() {
    // The handlers capture this, so they go before anything they use.
    for (auto& hook : _loopHooks) hook->Dispose();
    _loopHooks.clear();
    // Their tasks end as cancelled once the last copy of each source goes.
    _requests.clear();
    _destroys.clear();
    _contacts.clear();

    // Objects get their OnDisable and OnDestroy, as when a game quits.
    while (!_scenes.empty()) {
        UnloadInternal(*_scenes.back(), true);
        _scenes.pop_back();
    }
    _active = nullptr;
    // A copy of the pointers, so changes to _roots during destruction cannot upset the loop.
    std::vector<GameObject*> persistent;
    for (const auto& root : _persistent->_roots) persistent.push_back(root.get());
    for (GameObject* root : persistent) DestroyObjectNow(*root);
    FreeDestroyed();

    if (currentManager == this) currentManager = _previousCurrent;
}

SceneManager& SceneManager::Current() {
    if (!currentManager) throw std::logic_error("No scene manager exists");
    return *currentManager;
}

bool SceneManager::HasCurrent() noexcept { return currentManager != nullptr; }

}  // namespace engine::scene
