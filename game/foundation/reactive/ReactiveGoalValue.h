#pragma once

#include "engine/rx/ReactiveProperty.h"

namespace qf {

// An int that never passes its target.
class ReactiveGoalValue : public engine::rx::ReactiveProperty<int> {
  public:
    ReactiveGoalValue(int initialValue, int target);

    int Target() const { return _target; }
    bool Reached() const { return Value() >= _target; }

  protected:
    void SetValue(const int& value) override;

  private:
    int _target;
};

}  // namespace qf
