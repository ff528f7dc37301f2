/*
 * Drives a container through one life: install, create, initialise, tick, dispose. Run gathers
 * hook pointers from the created objects into flat lists, which Tick and LateTick then walk
 * without touching the container. Those pointers own nothing; the container's record of created
 * objects keeps their targets alive until Dispose drops them. The state only moves forward, and
 * the hook loops test it because a hook may change it.
 */
#include "engine/di/Context.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <iostream>
#include <utility>

#include "engine/di/TypeName.h"

namespace engine::di {

namespace {

class MethodInstaller final : public IInstaller {
  public:
    explicit MethodInstaller(std::function<void(Container&)> install) : _install(std::move(install)) {}
    void InstallBindings(Container& container) override { _install(container); }

  private:
    std::function<void(Container&)> _install;
};

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // Skips null hooks and keeps the first position of an object reached through several bindings.
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

Context::Context() : _container(Container::Create()) {}

Context::Context(const std::shared_ptr<Container>& parent)
    : _container(parent ? parent->CreateSubContainer() : Container::Create()) {}

Context::Context(Context& parent) : Context(parent.GetContainer()) {}

Context::~Context() {
    // Dispose rethrows hook errors, and an exception leaving a destructor would terminate the
    // program.
    try {
        Dispose();
    } catch (const std::exception& error) {
        std::cerr << "engine::di: disposing a context failed: " << error.what() << '\n';
    }
}

void Context::AddInstaller(std::shared_ptr<IInstaller> installer) {
    if (!installer) throw ContainerError("AddInstaller with a null installer");
    _installers.push_back(std::move(installer));
}

void Context::AddInstaller(std::function<void(Container&)> install) {
    AddInstaller(std::make_shared<MethodInstaller>(std::move(install)));
}

void Context::Run() {
    if (_state != State::Idle) throw ContainerError("A context runs once");
    for (const auto& installer : _installers) installer->InstallBindings(*_container);

    auto& bindings = _container->_bindings;
    // Checked for the whole list before anything is built, so an unfinished binding fails without
    // leaving some objects created.
    for (const auto& binding : bindings) {
        if (!binding->create) {
            throw ContainerError("The binding of " + TypeName(binding->contracts.front().type) +
                                 " has no target: use To, ToSelf, FromInstance or FromMethod");
        }
    }

    // Creation may add nothing to the list, but constructors are free to bind, so index it.
    const std::size_t count = bindings.size();
    std::vector<detail::Hooks> hooks(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A constructor that binds may reallocate the list, but this reference survives because
        // each binding has its own allocation. Bindings added that way lie beyond count and are
        // not started here.
        detail::Binding& binding = *bindings[i];
        const bool single = binding.scope == detail::Scope::Single;
        if (!binding.nonLazy && !(single && binding.hasHooks)) continue;
        std::shared_ptr<void> object = _container->Materialize(binding);
        // Materialize tracks singles only, so a NonLazy transient is tracked here and its hooks
        // are held by binding index.
        if (!single) {
            hooks[i] = binding.hooksOf(object.get());
            _container->Track(std::move(object), hooks[i]);
        }
    }

    std::vector<IInitializable*> initializables;
    // A separate pass, because creation follows dependencies: if binding 0 needs binding 1, object
    // 1 is built first, yet object 0 is still initialised first.
    for (std::size_t i = 0; i < count; ++i) {
        const detail::Binding& binding = *bindings[i];
        const detail::Hooks& found = binding.instance ? binding.hooks : hooks[i];
        AddOnce(initializables, found.initializable);
        AddOnce(_tickables, found.tickable);
        AddOnce(_lateTickables, found.lateTickable);
    }
    _state = State::Running;
    for (IInitializable* initializable : initializables) initializable->Initialize();
}

void Context::Tick() {
    if (_state != State::Running) return;
    // A hook may dispose the context; stop as soon as it does.
    for (std::size_t i = 0; i < _tickables.size() && _state == State::Running; ++i) _tickables[i]->Tick();
}

void Context::LateTick() {
    if (_state != State::Running) return;
    for (std::size_t i = 0; i < _lateTickables.size() && _state == State::Running; ++i) {
        _lateTickables[i]->LateTick();
    }
}

void Context::Dispose() {
    if (_state == State::Disposed) return;
    // Set before any hook runs, so a hook that calls Dispose again returns at once.
    _state = State::Disposed;
    _tickables.clear();
    _lateTickables.clear();

    std::exception_ptr firstError;
    std::vector<rx::IDisposable*> disposed;
    // Index from the back: a Dispose hook may still resolve and so create more.
    for (std::size_t i = _container->_created.size(); i-- > 0;) {
        rx::IDisposable* disposable = _container->_created[i].hooks.disposable;
        if (!disposable || std::find(disposed.begin(), disposed.end(), disposable) != disposed.end())
            continue;
        // Two bindings that share an object leave two entries in _created; remembering the pointer
        // makes the second one a skip.
        disposed.push_back(disposable);
        try {
            disposable->Dispose();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    // Waits until the hooks are done, since they may still use other instances, and comes before
    // the rethrow so that a failing hook cannot prevent the release.
    _container->DropInstances();
    _installers.clear();
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace engine::di
