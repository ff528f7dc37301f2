#pragma once

#include "engine/rx/Observable.h"

namespace qf {

// The frame loop and application events as streams, so services need not be engine components.
class IDispatcher {
  public:
    virtual ~IDispatcher() = default;

    // After the time provider's tick of the same frame.
    virtual engine::rx::Observable<engine::rx::Unit> OnUpdate() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnLateUpdate() const = 0;
    virtual engine::rx::Observable<bool> OnApplicationFocus() const = 0;
    // true when pausing, false when resuming; the time provider has heard it first.
    virtual engine::rx::Observable<bool> OnApplicationPause() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnApplicationQuit() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnApplicationPauseEnter() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnApplicationPauseExit() const = 0;
};

}  // namespace qf
