#pragma once

#include "engine/behaviour/BehaviourTreeBuilder.h"
#include "game/gameplay/behaviour/AwaitTaskNode.h"
#include "game/gameplay/behaviour/WaitForTweenNode.h"

namespace qf {

// Adds a WaitForTweenNode / AwaitTaskNode with the function as the builder's next node.
engine::behaviour::BehaviourTreeBuilder& WaitForTween(engine::behaviour::BehaviourTreeBuilder& builder,
                                                      WaitForTweenNode::CreateTween createTween);
engine::behaviour::BehaviourTreeBuilder& AwaitTask(engine::behaviour::BehaviourTreeBuilder& builder,
                                                   AwaitTaskNode::StartTask startTaskFunc);

// The same under their family name.
namespace BehaviourTreeBuildExtensions {
using qf::AwaitTask;
using qf::WaitForTween;
}  // namespace BehaviourTreeBuildExtensions

}  // namespace qf
