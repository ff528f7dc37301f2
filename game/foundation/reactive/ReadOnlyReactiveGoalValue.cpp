/*
 * Pairs a property with a target and rejects a null property up front, because the accessors
 * dereference it without a check.
 */
#include "game/foundation/reactive/ReadOnlyReactiveGoalValue.h"

#include <stdexcept>
#include <utility>

namespace qf {

ReadOnlyReactiveGoalValue::ReadOnlyReactiveGoalValue(engine::rx::ReadOnlyReactiveProperty<int> valueProperty,
                                                     int target)
    : _valueProperty(std::move(valueProperty)), _target(target) {
    if (!_valueProperty) throw std::invalid_argument("valueProperty");
}

}  // namespace qf
