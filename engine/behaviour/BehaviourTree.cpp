/*
 * Passes ticks on to a root node that is checked for null once, at construction.
 */
#include "engine/behaviour/BehaviourTree.h"

#include <stdexcept>

namespace engine::behaviour {

BehaviourTree::BehaviourTree(std::shared_ptr<Node> root) : _root(std::move(root)) {
    if (!_root) throw std::invalid_argument("root");
}

NodeStatus BehaviourTree::Tick() {
    // Counted first, so a tick that throws counts too.
    ++_ticks;
    return _root->Tick();
}

}  // namespace engine::behaviour
