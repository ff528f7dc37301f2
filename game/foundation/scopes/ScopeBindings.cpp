/*
 * Binds one scope per container level, plus child scopes made per request under the requesting
 * container's own scope.
 */
#include "game/foundation/scopes/ScopeBindings.h"

#include "game/foundation/logging/TransientLogger.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/TransientDisposer.h"

namespace qf {

void BindLifetimeScopes(engine::di::Container& container) {
    container.Bind<IDisposer, engine::rx::IDisposable>().To<Disposer>().AsSingle().CopyIntoAllSubContainers();
    container.Bind<ITransientDisposer, engine::rx::IDisposable>()
        .FromMethod([](engine::di::Container& requesting) {
            // Create returns ITransientDisposer, which does not derive from IDisposable; the cast
            // to the concrete class lets one object serve both bound contracts.
            return std::dynamic_pointer_cast<TransientDisposer>(
                TransientDisposer::Create(requesting.Resolve<IDisposer>()));
        })
        .AsTransient()
        .CopyIntoAllSubContainers();
    container.Bind<ILogger>().To<TransientLogger>().AsTransient();
}

}  // namespace qf
