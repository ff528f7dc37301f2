/*
 * Hands out copies of a view template and takes them back for reuse. Spawn resolves the parent,
 * Take pops a parked copy or has Copy build one, and Spawn activates it once it is placed. Despawn
 * deactivates the copy and parks it under the holder. Copies in use are not tracked, so they come
 * back only through Despawn, called directly or by a disposer. After Dispose, Despawn destroys the
 * copy instead of parking it.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/di/Container.h"
#include "engine/di/Injection.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// Copies of one view template, parked inactive under a holder object and reused last in, first
// out. Instances are named after the template with a number that only rises, so no two copies of
// a pool share a name. Copies destroyed behind the pool's back are skipped. Made by the container
// (BindViewPool), which disposes it with its context; instances in use at that point stay where
// they are and are destroyed when they come back.
template <class T>
class ViewPool final : public IViewPool<T>,
                       public engine::rx::IDisposable,
                       public std::enable_shared_from_this<ViewPool<T>> {
  public:
    using Interfaces = std::tuple<IViewPool<T>, engine::rx::IDisposable>;
    using Inject = engine::di::Deps<engine::di::Container, engine::di::Value<engine::scene::Handle<T>>,
                                    ILogger, engine::di::Value<int>>;
    using typename IViewPool<T>::Parent;

    ViewPool(std::shared_ptr<engine::di::Container> container, engine::scene::Handle<T> viewTemplate,
             std::shared_ptr<ILogger> logger, int initialSize)
        : _container(std::move(container)), _template(std::move(viewTemplate)), _logger(std::move(logger)) {
        if (!_container) throw std::invalid_argument("container");
        if (!_template) throw std::invalid_argument("viewTemplate");
        _manager = &_template->Manager();
        _templateName = _template->Name();
        // Clamped before the cast, because a negative int would become a huge unsigned size.
        _inactive.reserve(static_cast<std::size_t>(std::max(0, initialSize)));

        engine::scene::GameObject& holder = _manager->CreateGameObject(
            "ViewPool[" + _templateName + "]", _manager->DefaultParentOf(*_container));
        holder.GetTransform().SetPosition(glm::vec3(0.0f));
        _holder = engine::scene::Handle<engine::scene::Transform>(holder.GetTransform());
        // Runs last because copying needs the manager, the template name and the holder set above.
        PrePopulate(initialSize);
    }

    // Adds this many copies on each call rather than topping up to a total: calling it twice with
    // 3 parks six. Zero or a negative size adds none.
    void PrePopulate(int initialSize) {
        for (int i = 0; i < initialSize; ++i) {
            engine::scene::InstantiateOptions options;
            options.parent = _holder.Get();
            T& instance = Copy(options);
            instance.GetGameObject().SetActive(false);
            _inactive.push_back(engine::scene::Handle<T>(instance));
        }
    }

    engine::scene::Handle<T> Spawn(const Parent& parent, bool worldPositionStays) override {
        T& instance = Take(ParentOrHolder(parent), worldPositionStays, nullptr, nullptr);
        instance.GetGameObject().SetActive(true);
        return engine::scene::Handle<T>(instance);
    }

    engine::scene::Handle<T> Spawn(const glm::vec3& position, const glm::quat& rotation,
                                   const Parent& parent) override {
        T& instance = Take(ParentOrHolder(parent), true, &position, &rotation);
        instance.GetGameObject().SetActive(true);
        return engine::scene::Handle<T>(instance);
    }

    engine::scene::Handle<T> Spawn(IDisposer& disposer, const Parent& parent,
                                   bool worldPositionStays) override {
        engine::scene::Handle<T> view = Spawn(parent, worldPositionStays);
        ReturnWith(disposer, view);
        return view;
    }

    engine::scene::Handle<T> Spawn(IDisposer& disposer, const glm::vec3& position, const glm::quat& rotation,
                                   const Parent& parent) override {
        engine::scene::Handle<T> view = Spawn(position, rotation, parent);
        ReturnWith(disposer, view);
        return view;
    }

    // A null or destroyed view is ignored. Despawning the same view twice leaves one entry in the
    // list; a duplicate would let Take give one copy to two callers.
    void Despawn(const engine::scene::Handle<T>& view) override {
        T* instance = view.Get();
        if (!instance) return;
        if (_disposed) {
            _manager->Destroy(instance->GetGameObject());
            return;
        }
        instance->GetGameObject().SetActive(false);
        instance->GetTransform().SetParent(_holder.Get(), false);
        if (std::find(_inactive.begin(), _inactive.end(), view) == _inactive.end()) _inactive.push_back(view);
    }

    // Destroys only the parked copies. The flag makes a second call do nothing and tells Despawn
    // to destroy views that return later.
    void Dispose() override {
        if (_disposed) return;
        for (const engine::scene::Handle<T>& view : _inactive) {
            if (T* instance = view.Get()) _manager->Destroy(instance->GetGameObject());
        }
        _inactive.clear();
        _disposed = true;
    }

  private:
    engine::scene::Transform* ParentOrHolder(const Parent& parent) const {
        engine::scene::Transform* chosen = parent.Get();
        return chosen ? chosen : _holder.Get();
    }

    // Works on its own copy of the options so that the pool's container is always the one that
    // injects. A template named "Coin" yields "Coin 1", then "Coin 2"; reused copies keep their
    // names.
    T& Copy(const engine::scene::InstantiateOptions& options) {
        engine::scene::InstantiateOptions injected = options;
        injected.container = _container.get();
        T& instance = _manager->Instantiate(*_template, injected);
        instance.GetGameObject().SetName(_templateName + " " + std::to_string(_nextId++));
        return instance;
    }

    // Position and rotation must be both set or both null, since only position is tested before
    // both are read. Handles of destroyed views are dropped on the way: with A and B parked and B
    // destroyed, B is popped and skipped, and A is returned.
    T& Take(engine::scene::Transform* parent, bool worldPositionStays, const glm::vec3* position,
            const glm::quat* rotation) {
        while (!_inactive.empty()) {
            engine::scene::Handle<T> top = std::move(_inactive.back());
            _inactive.pop_back();
            T* instance = top.Get();
            if (!instance) continue;
            engine::scene::Transform& transform = instance->GetTransform();
            if (position) transform.SetPositionAndRotation(*position, *rotation);
            // Parked copies already sit under the holder, so that parent needs no move. When a
            // pose was given it has just been set in world space, so reparenting must preserve it
            // whatever the caller passed.
            if (parent != _holder.Get()) transform.SetParent(parent, position ? true : worldPositionStays);
            return *instance;
        }
        engine::scene::InstantiateOptions options;
        options.parent = parent;
        options.worldPositionStays = worldPositionStays;
        if (position) {
            options.position = *position;
            options.rotation = *rotation;
        }
        return Copy(options);
    }

    // The callback holds the pool weakly, so a disposer neither keeps the pool alive nor touches
    // it once it is gone. This relies on the pool being owned by a shared_ptr; otherwise the weak
    // pointer is empty and the view is not returned.
    void ReturnWith(IDisposer& disposer, const engine::scene::Handle<T>& view) {
        OnDisposal(disposer, [pool = this->weak_from_this(), view] {
            if (auto alive = pool.lock()) alive->Despawn(view);
        });
    }

    std::shared_ptr<engine::di::Container> _container;
    engine::scene::Handle<T> _template;
    std::shared_ptr<ILogger> _logger;
    engine::scene::SceneManager* _manager = nullptr;
    std::string _templateName;
    engine::scene::Handle<engine::scene::Transform> _holder;
    // Used as a stack, with the back taken first. It may contain handles whose views have since
    // been destroyed, so each one is checked before use.
    std::vector<engine::scene::Handle<T>> _inactive;
    int _nextId = 1;
    bool _disposed = false;
};

}  // namespace qf
