/*
 * Creates a tween when a run begins and polls it until it is no longer active.
 */
#include "game/gameplay/behaviour/WaitForTweenNode.h"

namespace qf {

WaitForTweenNode::WaitForTweenNode(CreateTween createTween)
    : ActionNode("Wait for tween"), _createTween(std::move(createTween)) {}

// Replaces the tween of an earlier run; a null one makes OnUpdate succeed at once.
void WaitForTweenNode::OnStart() { _tween = _createTween ? _createTween() : nullptr; }

engine::behaviour::NodeStatus WaitForTweenNode::OnUpdate() {
    return _tween && _tween->IsActive() ? engine::behaviour::NodeStatus::Running
                                        : engine::behaviour::NodeStatus::Success;
}

}  // namespace qf
