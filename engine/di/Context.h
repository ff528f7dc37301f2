#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/Lifecycle.h"

namespace engine::di {

// A container with its installers and the lifecycle of what it binds.
//
// Run() installs the installers in order, then creates every single binding whose concrete type
// has a lifecycle hook (IInitializable, ITickable, ILateTickable, engine::rx::IDisposable) and every
// NonLazy binding, then initialises in binding order. Tick and LateTick follow binding order.
// Dispose() disposes the single instances in reverse order of creation, each object once even
// when several bindings share it, then drops every instance. Transient objects are not driven,
// except the one a NonLazy transient binding creates at start, which the context keeps.
// A child context should be disposed before its parent.
class Context {
  public:
    // A root context.
    Context();
    // A child context whose container is a sub-container of the given one.
    explicit Context(const std::shared_ptr<Container>& parent);
    explicit Context(Context& parent);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    const std::shared_ptr<Container>& GetContainer() const { return _container; }

    void AddInstaller(std::shared_ptr<IInstaller> installer);
    void AddInstaller(std::function<void(Container&)> install);

    void Run();
    void Tick();
    void LateTick();
    // Rethrows the first exception a Dispose hook raised, after every other hook has run.
    void Dispose();

    bool IsRunning() const { return _state == State::Running; }
    bool IsDisposed() const { return _state == State::Disposed; }

  private:
    enum class State { Idle, Running, Disposed };

    std::shared_ptr<Container> _container;
    std::vector<std::shared_ptr<IInstaller>> _installers;
    std::vector<ITickable*> _tickables;
    std::vector<ILateTickable*> _lateTickables;
    State _state = State::Idle;
};

}  // namespace engine::di
