#pragma once

#include <memory>

#include "engine/rx/Observable.h"

namespace engine::rx {

// A value that can be watched: subscribing gives the current value at once, then every change.
template <class T>
class IReadOnlyReactiveProperty : public IObservable<T> {
  public:
    virtual const T& Value() const = 0;
};

template <class T>
using ReadOnlyReactiveProperty = std::shared_ptr<IReadOnlyReactiveProperty<T>>;

}  // namespace engine::rx
