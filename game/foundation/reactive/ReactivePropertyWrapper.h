#pragma once

#include <functional>
#include <utility>

#include "engine/rx/ReactiveProperty.h"

namespace qf {

// A live value over a saved field: each change is written into the savegame sub-record before
// subscribers hear of it, so a subscriber that reads the record sees the new value. Building
// one never writes: the initial value is taken as it is.
template <class T>
class ReactivePropertyWrapper : public engine::rx::ReactiveProperty<T> {
  public:
    ReactivePropertyWrapper(T initialValue, std::function<void(const T&)> setter)
        : engine::rx::ReactiveProperty<T>(std::move(initialValue)), _setter(std::move(setter)) {}

  protected:
    void SetValue(const T& value) override {
        if (_setter) _setter(value);
        engine::rx::ReactiveProperty<T>::SetValue(value);
    }

  private:
    std::function<void(const T&)> _setter;
};

}  // namespace qf
