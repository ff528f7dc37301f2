/*
 * Builds, links and ends the dependency containers of the root, of child contexts and of scenes. A
 * `LiveContext` wraps one context and ties it to the frame loop, while `ContextHierarchy` owns the
 * root and remembers which container is the parent of the next context. The scene manager calls
 * back into the hierarchy for each scene's container. A parent must be named before a child or
 * scene context is built, which running the root does by itself. A file-wide registry lets other
 * code find the hierarchy from its scene manager.
 */
#include "game/startup/context/ContextHierarchy.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/logging/Logger.h"
#include "game/startup/context/SceneContext.h"

namespace qf {

namespace {

// Pairs of manager and hierarchy in the order of construction. The pointers do not own anything;
// each hierarchy adds itself when constructed and removes itself when destroyed.
std::vector<std::pair<const engine::scene::SceneManager*, ContextHierarchy*>>& Registry() {
    static std::vector<std::pair<const engine::scene::SceneManager*, ContextHierarchy*>> registry;
    return registry;
}

class FunctionInstaller final : public engine::di::IInstaller {
  public:
    explicit FunctionInstaller(std::function<void(engine::di::Container&)> install)
        : _install(std::move(install)) {}
    void InstallBindings(engine::di::Container& container) override { _install(container); }

  private:
    std::function<void(engine::di::Container&)> _install;
};

}  // namespace

// An empty function is refused here, so the mistake shows where the installer is made and not when
// a context runs it.
std::shared_ptr<engine::di::IInstaller> InstallerFrom(std::function<void(engine::di::Container&)> install) {
    if (!install) throw std::invalid_argument("install");
    return std::make_shared<FunctionInstaller>(std::move(install));
}

LiveContext::LiveContext(const std::shared_ptr<engine::di::Container>& parent, engine::loop::FrameLoop& loop)
    : _context(parent), _loop(loop) {}

// Ends a context its owner did not end. Errors are logged because an exception leaving a
// destructor would terminate the program.
LiveContext::~LiveContext() {
    try {
        End();
    } catch (const std::exception& error) {
        Logger::Exception(error, "LiveContext");
    }
}

// The loop handlers are added only once the context has started, so nothing ticks while it is
// being built. If starting fails, the partly built context is disposed and no handler exists yet.
void LiveContext::Run(const InstallerList& installers) {
    for (const auto& installer : installers) _context.AddInstaller(installer);
    try {
        _context.Run();
    } catch (...) {
        try {
            _context.Dispose();
        } catch (...) {
            // The build failure is the error worth reporting.
        }
        throw;
    }
    // Captures `this`, which holds because the object can be neither copied nor moved and its
    // destructor disposes the handlers.
    _tick = _loop.AddHandler(engine::loop::Phase::Update, engine::loop::HandlerOrder::Ticks,
                             [this] { _context.Tick(); });
    _lateTick = _loop.AddHandler(engine::loop::Phase::LateUpdate, engine::loop::HandlerOrder::Ticks,
                                 [this] { _context.LateTick(); });
}

// The handlers go first, so no frame ticks a context that is being disposed. Each is swapped for
// null before its disposal, so a second call, such as the destructor's after an explicit `End`,
// skips them.
void LiveContext::End() {
    if (auto tick = std::exchange(_tick, nullptr)) tick->Dispose();
    if (auto lateTick = std::exchange(_lateTick, nullptr)) lateTick->Dispose();
    _context.Dispose();
}

ContextHierarchy::ContextHierarchy(Passkey, engine::scene::SceneManager& scenes) : _scenes(scenes) {
    Registry().emplace_back(&scenes, this);
}

// The root is disposed before the registry entry goes, so dispose hooks can still find this
// hierarchy through `Of`. The entry is matched by hierarchy and not by manager: of two hierarchies
// A and B over one manager, destroying B leaves A to be found.
ContextHierarchy::~ContextHierarchy() {
    try {
        DisposeRoot();
    } catch (const std::exception& error) {
        Logger::Exception(error, "ContextHierarchy");
    }
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const auto& entry) { return entry.second == this; }),
                   registry.end());
}

std::shared_ptr<ContextHierarchy> ContextHierarchy::Create(engine::scene::SceneManager& scenes) {
    auto hierarchy = std::make_shared<ContextHierarchy>(Passkey{}, scenes);
    // The callback holds a weak pointer, so the manager does not keep the hierarchy alive. Once
    // the hierarchy is gone, scenes get a null container.
    scenes.SetSceneContainerProvider(
        [weak = std::weak_ptr<ContextHierarchy>(hierarchy)](
            engine::scene::Scene& scene) -> std::shared_ptr<engine::di::Container> {
            auto self = weak.lock();
            return self ? self->ProvideSceneContainer(scene) : nullptr;
        });
    return hierarchy;
}

ContextHierarchy& ContextHierarchy::Of(const engine::scene::SceneManager& scenes) {
    const auto& registry = Registry();
    // The newest first: a test may build a second hierarchy over the same manager.
    for (auto at = registry.rbegin(); at != registry.rend(); ++at) {
        if (at->first == &scenes) return *at->second;
    }
    throw std::logic_error("No context hierarchy exists over this scene manager");
}

void ContextHierarchy::NameParent(std::shared_ptr<engine::di::Container> parent) {
    _namedParent = std::move(parent);
}

// Order matters throughout. The persistent holder object and the default parent are set up and the
// container is named as parent before any installer runs, so installers can already create objects
// and child contexts. A failure undoes all of it and rethrows.
const std::shared_ptr<engine::di::Container>& ContextHierarchy::RunRootContext(
    const InstallerList& installers) {
    if (_root) throw std::logic_error("The root context runs once");
    auto root = std::make_unique<LiveContext>(nullptr, _scenes.Loop());
    // Refers into the heap-allocated context, so it stays valid when the owning pointer is moved
    // into `_root` below.
    const std::shared_ptr<engine::di::Container>& container = root->GetContainer();

    engine::scene::GameObject& holder = _scenes.CreateGameObject("RootContext");
    _scenes.DontDestroyOnLoad(holder);
    _rootObject = engine::scene::Handle<engine::scene::GameObject>(holder);
    _scenes.SetDefaultParent(container, &holder.GetTransform());
    NameParent(container);

    // The hierarchy's own binding goes first, so the installers that follow can count on it.
    InstallerList all;
    // The hierarchy owns the root context, so the container only points at it.
    std::shared_ptr<ContextHierarchy> unowned(std::shared_ptr<void>(), this);
    all.push_back(InstallerFrom(
        [unowned](engine::di::Container& bindings) { bindings.BindInstance<ContextHierarchy>(unowned); }));
    all.insert(all.end(), installers.begin(), installers.end());

    // Stored before the run, so `HasRoot` is already true for the installers and a nested attempt
    // to run the root is refused.
    _root = std::move(root);
    try {
        _root->Run(all);
    } catch (...) {
        // Clearing `_root` lets the root be run again after a failure. The context goes before the
        // holder object below which its objects were made.
        _root.reset();
        _namedParent.reset();
        if (auto* object = _rootObject.Get()) _scenes.Destroy(*object);
        throw;
    }
    return _root->GetContainer();
}

// A root that was ended but is still held counts as none, so callers do not get a disposed
// container.
std::shared_ptr<engine::di::Container> ContextHierarchy::RootContainer() const {
    return _root && !_root->IsEnded() ? _root->GetContainer() : nullptr;
}

// The root is moved out before it ends, so dispose hooks already see no root, and it is freed even
// when `End` throws.
void ContextHierarchy::DisposeRoot() {
    _namedParent.reset();
    if (auto root = std::move(_root)) root->End();
}

// The caller owns the result: when the last pointer to it goes, its destructor ends the context.
// The default parent is set before the installers run, so objects they create already land below
// it.
std::shared_ptr<LiveContext> ContextHierarchy::RunChildContext(const InstallerList& installers,
                                                               engine::scene::Transform* defaultParent) {
    auto live = std::make_shared<LiveContext>(RequireNamedParent("a child context"), _scenes.Loop());
    if (defaultParent) _scenes.SetDefaultParent(live->GetContainer(), defaultParent);
    live->Run(installers);
    return live;
}

// Called by the scene manager for a scene; null means the scene gets no container. The named
// parent is read at this moment, so naming another one later does not move a scene that is already
// built.
std::shared_ptr<engine::di::Container> ContextHierarchy::ProvideSceneContainer(engine::scene::Scene& scene) {
    auto* sceneContext = scene.FindObjectOfType<SceneContext>(true);
    if (!sceneContext || !sceneContext->RunsOnLoad()) return nullptr;
    const std::string what = "the context of scene \"" + scene.Name() + "\"";
    auto live = std::make_shared<LiveContext>(RequireNamedParent(what.c_str()), _scenes.Loop());
    if (auto* defaultParent = sceneContext->DefaultParent())
        _scenes.SetDefaultParent(live->GetContainer(), defaultParent);
    live->Run(sceneContext->Installers());
    // Registered only after a successful run, so a failed one leaves nothing in the scene. The
    // closure shares ownership, which keeps the context alive until the scene's disposables run.
    scene.Disposables().Add(engine::rx::Disposable::Create([live] { live->End(); }));
    sceneContext->Adopt(live);
    return live->GetContainer();
}

// The pointer alone is not enough, because the hierarchy can still hold a parent that has been
// dropped. `what` completes the message, for instance with "a child context".
const std::shared_ptr<engine::di::Container>& ContextHierarchy::RequireNamedParent(const char* what) const {
    if (!_namedParent || _namedParent->IsDropped()) {
        throw std::logic_error(std::string("No live parent container is named for ") + what);
    }
    return _namedParent;
}

}  // namespace qf
