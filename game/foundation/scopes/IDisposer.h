#pragma once

#include "engine/rx/Disposable.h"
#include "engine/task/CancellationToken.h"

namespace qf {

// A lifetime scope: what is added ends with it, and its token is cancelled when it ends.
class IDisposer {
  public:
    virtual ~IDisposer() = default;
    // A null disposable throws std::invalid_argument.
    virtual void Add(engine::rx::DisposablePtr disposable) = 0;
    virtual engine::task::CancellationToken CancellationToken() const = 0;
};

}  // namespace qf
