#pragma once

#include <memory>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"
#include "engine/di/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/foundation/container/ViewPool.h"

namespace qf {

// A copy of the template under the parent (none: the container's default parent), injected
// through the container before it wakes; returns the copy's counterpart of the template component.
template <class T>
engine::scene::Handle<T> InstantiateTemplateForComponent(
    engine::di::Container& container, const engine::scene::Handle<T>& viewTemplate,
    const engine::scene::Handle<engine::scene::Transform>& parent = nullptr) {
    if (!viewTemplate) throw std::invalid_argument("viewTemplate");
    engine::scene::SceneManager& manager = viewTemplate->Manager();
    engine::scene::InstantiateOptions options;
    options.parent = parent.Get() ? parent.Get() : manager.DefaultParentOf(container);
    options.container = &container;
    return engine::scene::Handle<T>(manager.Instantiate(*viewTemplate, options));
}

template <class T>
engine::scene::Handle<T> InstantiateTemplateForComponent(
    engine::di::Container& container, T& viewTemplate,
    const engine::scene::Handle<engine::scene::Transform>& parent = nullptr) {
    return InstantiateTemplateForComponent(container, engine::scene::Handle<T>(viewTemplate), parent);
}

namespace detail {

// The container hands the component out but never owns it: the scene does. The pointer shares
// the component's liveness block only.
template <class T>
std::shared_ptr<T> Unowned(T& component) {
    return std::shared_ptr<T>(component.Liveness(), &component);
}

// Copies the template through the container that holds the binding, the first time it is asked.
template <class T>
auto FromTemplateCopy(engine::di::Container& owner, engine::scene::Handle<T> viewTemplate) {
    return [owner = owner.weak_from_this(),
            viewTemplate = std::move(viewTemplate)](engine::di::Container& requesting) -> std::shared_ptr<T> {
        if (!viewTemplate)
            throw engine::di::ContainerError("The template of " + engine::di::TypeName<T>() + " is gone");
        std::shared_ptr<engine::di::Container> binding = owner.lock();
        engine::scene::Handle<T> copy =
            InstantiateTemplateForComponent(binding ? *binding : requesting, viewTemplate, nullptr);
        return Unowned(*copy);
    };
}

}  // namespace detail

// T itself to a component created from a copy of the template on first resolution, single.
template <class T>
auto BindTemplate(engine::di::Container& container, engine::scene::Handle<T> viewTemplate) {
    return container.Bind<T>()
        .FromMethod(detail::FromTemplateCopy(container, std::move(viewTemplate)))
        .AsSingle();
}

// Every interface T lists to one component created from a copy of the template on first
// resolution, single.
template <class T>
auto BindInterfacesToTemplate(engine::di::Container& container, engine::scene::Handle<T> viewTemplate) {
    return container.BindInterfacesTo<T>()
        .FromMethod(detail::FromTemplateCopy(container, std::move(viewTemplate)))
        .AsSingle();
}

// ViewPool<TView> to IViewPool<TView> and the disposable interface, single, built with the
// template and the initial size.
template <class TView>
auto BindViewPool(engine::di::Container& container, engine::scene::Handle<TView> viewTemplate,
                  int initialSize) {
    return container.BindInterfacesTo<ViewPool<TView>>().AsSingle().WithArguments(std::move(viewTemplate),
                                                                                  initialSize);
}

namespace BindingExtensions {
using qf::BindInterfacesToTemplate;
using qf::BindTemplate;
using qf::BindViewPool;
using qf::InstantiateTemplateForComponent;
}  // namespace BindingExtensions

}  // namespace qf
