#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/behaviour/Node.h"

namespace engine::behaviour {

// The base of leaves that do something: override OnStart for what a run begins with and
// OnUpdate for each tick.
class ActionNode : public Node {
  public:
    using Node::Node;
};

// An action from a function, called on every tick.
class Action final : public ActionNode {
  public:
    // Throws std::invalid_argument for an empty function.
    Action(std::string name, std::function<NodeStatus()> update);

  protected:
    NodeStatus OnUpdate() override { return _update(); }

  private:
    std::function<NodeStatus()> _update;
};

// Success when the predicate holds, else Failure; never Running.
class Condition final : public ActionNode {
  public:
    // Throws std::invalid_argument for an empty predicate.
    Condition(std::string name, std::function<bool()> predicate);

  protected:
    NodeStatus OnUpdate() override { return _predicate() ? NodeStatus::Success : NodeStatus::Failure; }

  private:
    std::function<bool()> _predicate;
};

}  // namespace engine::behaviour
