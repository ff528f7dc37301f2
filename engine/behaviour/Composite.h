#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour/Node.h"

namespace engine::behaviour {

// A node that runs its children in order, resuming at the child that was running at the last
// tick. Children are shared so a builder can hand them over; a node belongs to one tree.
class Composite : public Node {
  public:
    using Node::Node;

    // Throws std::invalid_argument for null, for the node itself, and while a run is going.
    void AddChild(std::shared_ptr<Node> child);
    std::size_t ChildCount() const noexcept { return _children.size(); }
    Node& GetChild(std::size_t index) const { return *_children.at(index); }

  protected:
    void OnStart() override { _current = 0; }
    void OnAbort() override;
    // Ticks children from the current one while they report `proceed`; any other status ends the
    // run with it. All proceeding gives `proceed`. No children: `proceed`.
    NodeStatus RunChildren(NodeStatus proceed);

  private:
    std::vector<std::shared_ptr<Node>> _children;
    std::size_t _current = 0;
};

// Succeeds when every child succeeds in turn; fails at the first failure.
class Sequence final : public Composite {
  public:
    explicit Sequence(std::string name = "Sequence") : Composite(std::move(name)) {}

  protected:
    NodeStatus OnUpdate() override { return RunChildren(NodeStatus::Success); }
};

// Succeeds at the first child that succeeds; fails when every child fails.
class Selector final : public Composite {
  public:
    explicit Selector(std::string name = "Selector") : Composite(std::move(name)) {}

  protected:
    NodeStatus OnUpdate() override { return RunChildren(NodeStatus::Failure); }
};

}  // namespace engine::behaviour
