/*
 * Fills one reused render list a frame by running the registered collectors in order, and keeps a
 * static pointer to the world in use. That pointer has no lock, so guards and lookups belong on
 * one thread.
 */
#include "engine/render/RenderWorld.h"

#include <stdexcept>

#include "engine/device/Console.h"

namespace engine::render {

namespace {
// The registry is keyed by phase; the world uses one list of it.
constexpr auto kCollectPhase = loop::Phase::Render;
}  // namespace

RenderWorld::RenderWorld()
    : _onError([](std::exception_ptr error) {
          try {
              std::rethrow_exception(error);
          } catch (const std::exception& exception) {
              device::Console::Error(std::string("A render collector failed: ") + exception.what());
          } catch (...) {
              device::Console::Error("A render collector failed");
          }
      }) {}

RenderWorld::~RenderWorld() {
    if (_current == this) _current = nullptr;
}

RenderWorld& RenderWorld::Current() {
    if (!_current) throw std::logic_error("No render world is current");
    return *_current;
}

// Guards nest like a stack: each restores the world it replaced, so they must end in reverse
// order.
RenderWorld::CurrentGuard::CurrentGuard(RenderWorld& world) : _previous(_current) { _current = &world; }
RenderWorld::CurrentGuard::~CurrentGuard() { _current = _previous; }

rx::DisposablePtr RenderWorld::AddCollector(Collector collector, int order) {
    // Refused here, at the caller, instead of failing in a later frame.
    if (!collector) throw std::invalid_argument("collector");
    return _collectors->Add(kCollectPhase, order,
                            [this, collector = std::move(collector)] { collector(_list); });
}

RenderList& RenderWorld::Collect() {
    _list.Clear();
    // What a collector added before it threw stays in the list.
    _collectors->Run(kCollectPhase, _onError);
    return _list;
}

std::size_t RenderWorld::CollectorCount() const { return _collectors->Count(kCollectPhase); }

}  // namespace engine::render
