/*
 * Runs children in order from a saved index, which a new run sets back to zero and an abort uses
 * to find the child to stop.
 */
#include "engine/behaviour/Composite.h"

#include <stdexcept>

namespace engine::behaviour {

void Composite::AddChild(std::shared_ptr<Node> child) {
    if (!child) throw std::invalid_argument("child");
    if (child.get() == this) throw std::invalid_argument("A composite cannot be its own child");
    if (IsRunning()) throw std::invalid_argument("Children cannot be added to a running composite");
    _children.push_back(std::move(child));
}

NodeStatus Composite::RunChildren(NodeStatus proceed) {
    while (_current < _children.size()) {
        const NodeStatus status = _children[_current]->Tick();
        // The index stays put, so the next tick resumes here: in a Sequence whose children report
        // Success, then Running, it starts at index 1 and the first child is not run again.
        if (status == NodeStatus::Running) return status;
        if (status != proceed) return status;
        ++_current;
    }
    return proceed;
}

void Composite::OnAbort() {
    if (_current < _children.size()) _children[_current]->Abort();
}

}  // namespace engine::behaviour
