#pragma once

#include <functional>
#include <memory>

#include "engine/rx/Disposable.h"

namespace engine::rx {

// The value of streams that only say "it happened".
struct Unit {
    bool operator==(const Unit&) const = default;
};

// A stream of values. Subscribing returns the subscription; disposing it stops delivery,
// also from inside a callback of the same stream.
template <class T>
class IObservable {
  public:
    virtual ~IObservable() = default;
    virtual DisposablePtr Subscribe(std::function<void(const T&)> onNext) = 0;
};

template <class T>
using Observable = std::shared_ptr<IObservable<T>>;

}  // namespace engine::rx
