#pragma once

#include <functional>
#include <memory>

#include "engine/loop/HandlerRegistry.h"
#include "engine/render/RenderList.h"
#include "engine/rx/Disposable.h"

namespace engine::render {

// Whatever wants to be drawn (mesh renderers, cameras, lights, debug shapes) registers a collector
// that adds to the frame's render list; the runtime runs them all before drawing. Collectors run in
// ascending order; one removed while the collectors run is not called again.
class RenderWorld {
  public:
    using Collector = std::function<void(RenderList&)>;

    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The world the engine's own components register with. Throws std::logic_error if none.
    static RenderWorld& Current();
    static bool HasCurrent() noexcept { return _current != nullptr; }
    class CurrentGuard {
      public:
        explicit CurrentGuard(RenderWorld& world);
        ~CurrentGuard();
        CurrentGuard(const CurrentGuard&) = delete;
        CurrentGuard& operator=(const CurrentGuard&) = delete;

      private:
        RenderWorld* _previous;
    };

    rx::DisposablePtr AddCollector(Collector collector, int order = 0);

    // Clears the list and fills it from every collector; a throwing collector is logged and skipped.
    RenderList& Collect();
    RenderList& List() noexcept { return _list; }
    std::size_t CollectorCount() const;

  private:
    static inline RenderWorld* _current = nullptr;

    RenderList _list;
    std::shared_ptr<loop::HandlerRegistry> _collectors = std::make_shared<loop::HandlerRegistry>();
    std::function<void(std::exception_ptr)> _onError;
};

}  // namespace engine::render
