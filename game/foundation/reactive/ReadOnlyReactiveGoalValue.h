/*
 * Forwards reads and subscriptions to the wrapped property and adds a fixed target. It stores no
 * value of its own, so reads follow the source.
 */
#pragma once

#include <functional>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// A read-only view of an int with a target to reach.
class ReadOnlyReactiveGoalValue : public engine::rx::IReadOnlyReactiveProperty<int> {
  public:
    ReadOnlyReactiveGoalValue(engine::rx::ReadOnlyReactiveProperty<int> valueProperty, int target);

    const int& Value() const override { return _valueProperty->Value(); }
    engine::rx::DisposablePtr Subscribe(std::function<void(const int&)> onNext) override {
        return _valueProperty->Subscribe(std::move(onNext));
    }

    int Target() const { return _target; }
    // Compared on each call, so it turns false again if the source drops below the target.
    bool Reached() const { return _valueProperty->Value() >= _target; }

  private:
    engine::rx::ReadOnlyReactiveProperty<int> _valueProperty;
    int _target;
};

}  // namespace qf
