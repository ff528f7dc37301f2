/*
 * Builds the leaf nodes that wrap a caller's function, refusing an empty one up front so that
 * OnUpdate can call it unchecked.
 */
#include "engine/behaviour/ActionNode.h"

#include <stdexcept>

namespace engine::behaviour {

Action::Action(std::string name, std::function<NodeStatus()> update)
    : ActionNode(std::move(name)), _update(std::move(update)) {
    // Tests the member, as the parameter has already been moved from.
    if (!_update) throw std::invalid_argument("update");
}

Condition::Condition(std::string name, std::function<bool()> predicate)
    : ActionNode(std::move(name)), _predicate(std::move(predicate)) {
    if (!_predicate) throw std::invalid_argument("predicate");
}

}  // namespace engine::behaviour
