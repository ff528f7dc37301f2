/*
 * Grows a tree through chained calls that share a root and a stack of open composites. New nodes
 * pass through Attach, which hangs them under the top of the stack or makes them the root.
 * Composite also pushes its node, End pops one, and Build hands over the root.
 */
#include "engine/behaviour/BehaviourTreeBuilder.h"

#include <stdexcept>
#include <utility>

#include "engine/behaviour/ActionNode.h"

namespace engine::behaviour {

void BehaviourTreeBuilder::Attach(const std::shared_ptr<Node>& node) {
    if (!node) throw std::invalid_argument("node");
    if (!_open.empty()) {
        _open.back()->AddChild(node);
    } else if (!_root) {
        _root = node;
    } else {
        // Reached when the root is a leaf, or a composite that End has already closed.
        throw std::logic_error("A behaviour tree has one root: add further nodes inside a composite");
    }
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Composite(std::shared_ptr<behaviour::Composite> composite) {
    // Attached before it is pushed; the other way round it would be added to itself. Attach also
    // keeps null off the stack.
    Attach(composite);
    _open.push_back(std::move(composite));
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Sequence(std::string name) {
    return Composite(std::make_shared<behaviour::Sequence>(std::move(name)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Selector(std::string name) {
    return Composite(std::make_shared<behaviour::Selector>(std::move(name)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::End() {
    if (_open.empty()) throw std::logic_error("End without an open composite");
    _open.pop_back();
    return *this;
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Do(std::string name, std::function<NodeStatus()> action) {
    return AddNode(std::make_shared<Action>(std::move(name), std::move(action)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::Condition(std::string name, std::function<bool()> predicate) {
    return AddNode(std::make_shared<behaviour::Condition>(std::move(name), std::move(predicate)));
}

BehaviourTreeBuilder& BehaviourTreeBuilder::AddNode(std::shared_ptr<Node> node) {
    Attach(node);
    return *this;
}

BehaviourTree BehaviourTreeBuilder::Build() {
    if (!_root) throw std::logic_error("The behaviour tree has no nodes");
    // Without this, the next tree's nodes would be attached to composites of the one just built.
    _open.clear();
    return BehaviourTree(std::exchange(_root, nullptr));
}

}  // namespace engine::behaviour
