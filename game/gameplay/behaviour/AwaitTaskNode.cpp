/*
 * Starts a task when a run begins and polls it on each update until it has completed.
 */
#include "game/gameplay/behaviour/AwaitTaskNode.h"

namespace qf {

AwaitTaskNode::AwaitTaskNode(StartTask startTaskFunc)
    : ActionNode("Await Task"), _startTaskFunc(std::move(startTaskFunc)) {}

void AwaitTaskNode::OnStart() {
    // Lets go of the previous run's task first, so none is left to poll if there is no function or
    // it throws.
    _task.reset();
    if (_startTaskFunc) _task.emplace(_startTaskFunc());
}

engine::behaviour::NodeStatus AwaitTaskNode::OnUpdate() {
    return _task && _task->IsValid() && !_task->IsCompleted() ? engine::behaviour::NodeStatus::Running
                                                              : engine::behaviour::NodeStatus::Success;
}

}  // namespace qf
