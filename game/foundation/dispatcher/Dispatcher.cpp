/*
 * Hooks the frame loop to the time updater and to this object's own subjects. The constructor
 * wires the streams and subscribes to update and pause; from then on the loop drives the two
 * Notify methods.
 */
#include "game/foundation/dispatcher/Dispatcher.h"

#include <stdexcept>
#include <utility>

#include "engine/loop/FrameLoop.h"
#include "engine/rx/Operators.h"

namespace qf {

Dispatcher::Dispatcher(std::shared_ptr<ITimeUpdater> timeUpdater, std::shared_ptr<IDisposer> disposer)
    : _timeUpdater(std::move(timeUpdater)),
      _update(std::make_shared<engine::rx::Subject<engine::rx::Unit>>()),
      _pause(std::make_shared<engine::rx::Subject<bool>>()) {
    if (!_timeUpdater) throw std::invalid_argument("timeUpdater");
    if (!disposer) throw std::invalid_argument("disposer");
    // Both streams filter the same subject: a true passes only the first and a false only the
    // second, each then reduced to a bare signal.
    _pauseEnter = engine::rx::AsUnit(engine::rx::Where(_pause, [](bool paused) { return paused; }));
    _pauseExit = engine::rx::AsUnit(engine::rx::Where(_pause, [](bool paused) { return !paused; }));

    auto& loop = engine::loop::FrameLoop::Current();
    _lateUpdate = loop.OnLateUpdate();
    _focus = loop.OnApplicationFocus();
    _quit = loop.OnApplicationQuit();
    _updateSubscription = loop.OnUpdate()->Subscribe([this](engine::rx::Unit) { NotifyUpdate(); });
    // Kept as a member as well, so either the scope's end or the destructor can end it.
    disposer->Add(_updateSubscription);
    _pauseSubscription = loop.OnApplicationPause()->Subscribe([this](bool paused) { NotifyPause(paused); });
    disposer->Add(_pauseSubscription);
}

// The scope may outlive the dispatcher; the loop must not call into a destroyed one.
Dispatcher::~Dispatcher() {
    _updateSubscription->Dispose();
    _pauseSubscription->Dispose();
}

void Dispatcher::NotifyUpdate() {
    // Time moves first; swapped, subscribers would read the previous frame's time.
    _timeUpdater->Update();
    _update->OnNext(engine::rx::Unit{});
}

void Dispatcher::NotifyPause(bool paused) {
    _timeUpdater->OnApplicationPause(paused);
    _pause->OnNext(paused);
}

}  // namespace qf
