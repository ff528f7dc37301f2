#pragma once

#include "engine/rx/Observable.h"
#include "engine/time/DateTimeOffset.h"
#include "game/foundation/time/TimeData.h"

namespace qf {

// The one clock of the game. "Now" is cached once per frame so every reader in a frame agrees.
class ITimeProvider {
  public:
    virtual ~ITimeProvider() = default;

    virtual float DeltaTime() const = 0;
    virtual float UnscaledDeltaTime() const = 0;
    virtual float RealtimeSinceStartup() const = 0;
    virtual engine::time::DateTimeOffset UtcNow() const = 0;
    virtual engine::rx::Observable<TimeData> OnUpdate() const = 0;
};

}  // namespace qf
