/*
 * Drives a node's run through its hooks, with _running deciding whether a tick starts a run or
 * continues one.
 */
#include "engine/behaviour/Node.h"

namespace engine::behaviour {

const char* ToString(NodeStatus status) noexcept {
    switch (status) {
        case NodeStatus::Success:
            return "Success";
        case NodeStatus::Failure:
            return "Failure";
        case NodeStatus::Running:
            return "Running";
    }
    // Reached only by a value cast from outside the enum.
    return "Unknown";
}

NodeStatus Node::Tick() {
    try {
        if (!_running) {
            _running = true;
            OnStart();
        }
        _lastStatus = OnUpdate();
    } catch (...) {
        // Makes the next tick begin with OnStart again.
        _running = false;
        throw;
    }
    if (_lastStatus != NodeStatus::Running) {
        _running = false;
        OnExit();
    }
    return _lastStatus;
}

void Node::Abort() {
    if (!_running) return;
    // Cleared before the hooks, so an Abort called from one of them returns at once.
    _running = false;
    OnAbort();
    OnExit();
}

}  // namespace engine::behaviour
