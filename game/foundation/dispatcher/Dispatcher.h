/*
 * Serves streams of two kinds. Update and pause run through subjects held here, which lets the
 * time updater be called before values are passed on; pause enter and exit are filtered from the
 * pause subject and so keep that order. Late update, focus and quit are the loop's own streams,
 * handed out unchanged. All of them are set up in the constructor, so the getters only return
 * members.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ITimeUpdater.h"

namespace qf {

// Over the current frame loop. The time provider hears every frame and every pause or resume
// before any subscriber does, so subscribers always read this frame's time.
class Dispatcher : public IDispatcher {
  public:
    using Interfaces = std::tuple<IDispatcher>;

    // The engine subscriptions end with `disposer`.
    Dispatcher(std::shared_ptr<ITimeUpdater> timeUpdater, std::shared_ptr<IDisposer> disposer);
    ~Dispatcher() override;
    // The loop's callbacks capture this object's address, and a copy would share its subscription
    // handles, so destroying the copy would cut off the original.
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    engine::rx::Observable<engine::rx::Unit> OnUpdate() const override { return _update; }
    engine::rx::Observable<engine::rx::Unit> OnLateUpdate() const override { return _lateUpdate; }
    engine::rx::Observable<bool> OnApplicationFocus() const override { return _focus; }
    engine::rx::Observable<bool> OnApplicationPause() const override { return _pause; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationQuit() const override { return _quit; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationPauseEnter() const override { return _pauseEnter; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationPauseExit() const override { return _pauseExit; }

    // Does nothing; calling it leaves the streams as the constructor set them.
    void SetupForEditor() {}

  private:
    void NotifyUpdate();
    void NotifyPause(bool paused);

    std::shared_ptr<ITimeUpdater> _timeUpdater;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _update;
    std::shared_ptr<engine::rx::Subject<bool>> _pause;
    engine::rx::Observable<engine::rx::Unit> _pauseEnter;
    engine::rx::Observable<engine::rx::Unit> _pauseExit;
    engine::rx::Observable<engine::rx::Unit> _lateUpdate;
    engine::rx::Observable<bool> _focus;
    engine::rx::Observable<engine::rx::Unit> _quit;
    // Handles of the two loop subscriptions, which the destructor disposes.
    engine::rx::DisposablePtr _updateSubscription;
    engine::rx::DisposablePtr _pauseSubscription;
};

}  // namespace qf
