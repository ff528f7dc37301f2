#include "game/foundation/reactive/ReactiveGoalValue.h"

#include <algorithm>

namespace qf {

// The base stores the initial value before the target exists; store it again once it does.
ReactiveGoalValue::ReactiveGoalValue(int initialValue, int target)
    : engine::rx::ReactiveProperty<int>(initialValue), _target(target) {
    SetValue(initialValue);
}

void ReactiveGoalValue::SetValue(const int& value) {
    engine::rx::ReactiveProperty<int>::SetValue(std::min(value, _target));
}

}  // namespace qf
