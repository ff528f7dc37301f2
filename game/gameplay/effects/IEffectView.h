#pragma once

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace qf {

// A one-shot visual effect whose caller can wait until it has finished.
class IEffectView {
  public:
    virtual ~IEffectView() = default;

    virtual engine::task::Task<> Play() = 0;
    // Cancelling the token ends the wait, not the effect.
    virtual engine::task::Task<> Play(engine::task::CancellationToken cancellationToken) = 0;
};

}  // namespace qf
