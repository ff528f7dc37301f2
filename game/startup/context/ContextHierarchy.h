#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/di/Installer.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Handle.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::scene {
class GameObject;
class Scene;
class SceneManager;
class Transform;
}  // namespace engine::scene

namespace qf {

using InstallerList = std::vector<std::shared_ptr<engine::di::IInstaller>>;

// An installer made of a function, for the bindings code adds to an authored context.
std::shared_ptr<engine::di::IInstaller> InstallerFrom(std::function<void(engine::di::Container&)> install);

// A running context tied into the frame loop: its tickables tick in Update and its late
// tickables in LateUpdate until End disposes it.
class LiveContext {
  public:
    // A null parent makes a root context.
    LiveContext(const std::shared_ptr<engine::di::Container>& parent, engine::loop::FrameLoop& loop);
    ~LiveContext();
    LiveContext(const LiveContext&) = delete;
    LiveContext& operator=(const LiveContext&) = delete;

    const std::shared_ptr<engine::di::Container>& GetContainer() const { return _context.GetContainer(); }
    bool IsRunning() const { return _context.IsRunning(); }
    bool IsEnded() const { return _context.IsDisposed(); }

    // Installs in order and starts. A failure disposes what was built and rethrows.
    void Run(const InstallerList& installers);
    // Idempotent. Rethrows the first error of a dispose hook after all of them ran.
    void End();

  private:
    engine::di::Context _context;
    engine::loop::FrameLoop& _loop;
    engine::rx::DisposablePtr _tick;
    engine::rx::DisposablePtr _lateTick;
};

// The three levels of containers over one scene manager: the root context, the contexts that
// hang off it (the savegame context), and one context per loaded scene. A scene context takes
// as its parent whatever container was named last before its scene loaded, so scene switching
// decides where each scene hangs.
//
// It becomes the manager's scene container provider: a scene with a SceneContext that runs on
// load gets a child context of the named parent, which ends after the scene's objects on unload.
// A scene without one is not injected. Main thread only.
class ContextHierarchy : public std::enable_shared_from_this<ContextHierarchy> {
    struct Passkey {};

  public:
    ContextHierarchy(Passkey, engine::scene::SceneManager& scenes);
    ~ContextHierarchy();
    ContextHierarchy(const ContextHierarchy&) = delete;
    ContextHierarchy& operator=(const ContextHierarchy&) = delete;

    static std::shared_ptr<ContextHierarchy> Create(engine::scene::SceneManager& scenes);
    // The hierarchy over that manager. Throws std::logic_error when there is none.
    static ContextHierarchy& Of(const engine::scene::SceneManager& scenes);

    engine::scene::SceneManager& Scenes() const { return _scenes; }

    // The parent of the next scene context or child context to be built.
    void NameParent(std::shared_ptr<engine::di::Container> parent);
    const std::shared_ptr<engine::di::Container>& NamedParent() const { return _namedParent; }

    // Runs the root context once; it outlives every scene and ends with DisposeRoot. Objects made
    // through its container without a parent go below a persistent object, so they survive the
    // unloading of the scene that started it. The root container is named as parent before its
    // installers run. Also binds this hierarchy into it.
    const std::shared_ptr<engine::di::Container>& RunRootContext(const InstallerList& installers);
    // Null until the root context runs and after it is disposed.
    std::shared_ptr<engine::di::Container> RootContainer() const;
    bool HasRoot() const { return _root != nullptr; }
    // Ends the root context. Everything below it must have ended first.
    void DisposeRoot();

    // A child context of the named parent, running. Throws std::logic_error when none is named.
    std::shared_ptr<LiveContext> RunChildContext(const InstallerList& installers,
                                                 engine::scene::Transform* defaultParent = nullptr);

  private:
    std::shared_ptr<engine::di::Container> ProvideSceneContainer(engine::scene::Scene& scene);
    const std::shared_ptr<engine::di::Container>& RequireNamedParent(const char* what) const;

    engine::scene::SceneManager& _scenes;
    std::shared_ptr<engine::di::Container> _namedParent;
    std::unique_ptr<LiveContext> _root;
    engine::scene::Handle<engine::scene::GameObject> _rootObject;
};

}  // namespace qf
