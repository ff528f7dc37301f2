#pragma once

#include <string>

#include "engine/behaviour/NodeStatus.h"

namespace engine::behaviour {

// A node of a behaviour tree. A tick of an idle node starts a run (OnStart), then every tick
// updates it (OnUpdate) until it reports Success or Failure, which ends the run (OnExit). A parent
// that moves on while a child is still running, or a tree reset, aborts the run: OnAbort, then
// OnExit. An exception from a hook ends the run without OnExit and leaves the tick.
class Node {
  public:
    explicit Node(std::string name) : _name(std::move(name)) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    NodeStatus Tick();
    // Ends a running run; does nothing to an idle node.
    void Abort();

    bool IsRunning() const noexcept { return _running; }
    // What the last tick reported; Failure before the first.
    NodeStatus LastStatus() const noexcept { return _lastStatus; }

  protected:
    virtual void OnStart() {}
    virtual NodeStatus OnUpdate() = 0;
    virtual void OnExit() {}
    virtual void OnAbort() {}

  private:
    std::string _name;
    NodeStatus _lastStatus = NodeStatus::Failure;
    bool _running = false;
};

}  // namespace engine::behaviour
