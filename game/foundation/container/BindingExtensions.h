#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/di/Container.h"
#include "game/foundation/device/EnvironmentProvider.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/persistence/savegame/ISavegameService.h"

namespace qf {

// Every interface T lists (`using Interfaces = std::tuple<...>;`) to one lazily created T.
// Returns the binder so the caller can add arguments or NonLazy.
template <class T>
auto BindInterfacesAsSingleTo(engine::di::Container& container) {
    return container.BindInterfacesTo<T>().AsSingle();
}

// Every interface T lists to this very instance; how the process-wide singletons join the root.
template <class T>
auto BindInterfacesToInstance(engine::di::Container& container, std::shared_ptr<T> instance) {
    return container.BindInterfacesTo<T>().FromInstance(std::move(instance));
}

// Cheat containers exist only in development builds; release builds bind nothing.
template <class T>
void BindCheatContainer(engine::di::Container& container, const IEnvironmentProvider& environment) {
    if (environment.IsDebugBuild()) BindInterfacesAsSingleTo<T>(container);
}

template <class T>
void BindCheatContainer(engine::di::Container& container) {
    BindCheatContainer<T>(container, *EnvironmentProvider::Instance());
}

// T to a sub-record of the live savegame. The service is resolved from the requesting
// container and the record selected anew at every resolution: a replaced savegame must never
// leave a stale record behind in a cache. The predicate is called with the savegame by
// reference and returns the record as a std::shared_ptr<T>.
template <class T, class TService = ISavegameService, class Predicate>
auto BindSavegame(engine::di::Container& container, Predicate predicate) {
    return container.Bind<T>().FromMethod(
        [predicate = std::move(predicate)](engine::di::Container& requesting) -> std::shared_ptr<T> {
            auto savegame = requesting.Resolve<TService>()->Savegame();
            if (!savegame) throw std::logic_error("The savegame service holds no savegame");
            return std::invoke(predicate, *savegame);
        });
}

// The same helpers under their family name.
namespace BindingExtensions {
using qf::BindCheatContainer;
using qf::BindInterfacesAsSingleTo;
using qf::BindInterfacesToInstance;
using qf::BindSavegame;
}  // namespace BindingExtensions

}  // namespace qf
