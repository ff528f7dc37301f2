#pragma once

#include <cstdint>
#include <memory>

#include "engine/behaviour/Node.h"
#include "engine/behaviour/NodeStatus.h"

namespace engine::behaviour {

// A root node and the ticks that drive it, usually once per frame by its owner. A finished run
// (Success or Failure) starts over at the next tick.
class BehaviourTree {
  public:
    // Throws std::invalid_argument for a null root.
    explicit BehaviourTree(std::shared_ptr<Node> root);

    NodeStatus Tick();
    // Aborts the running run, so the next tick starts from the beginning.
    void Reset() { _root->Abort(); }

    Node& Root() const noexcept { return *_root; }
    std::uint64_t TickCount() const noexcept { return _ticks; }

  private:
    std::shared_ptr<Node> _root;
    std::uint64_t _ticks = 0;
};

}  // namespace engine::behaviour
