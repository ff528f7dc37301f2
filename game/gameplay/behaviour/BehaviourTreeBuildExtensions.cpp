/*
 * Wraps a function in a shared wait node, appends it and returns the result of AddNode, so calls
 * can be chained.
 */
#include "game/gameplay/behaviour/BehaviourTreeBuildExtensions.h"

#include <memory>

namespace qf {

engine::behaviour::BehaviourTreeBuilder& WaitForTween(engine::behaviour::BehaviourTreeBuilder& builder,
                                                      WaitForTweenNode::CreateTween createTween) {
    // The function is only stored here; the node calls it in OnStart, not while the tree is built.
    return builder.AddNode(std::make_shared<WaitForTweenNode>(std::move(createTween)));
}

engine::behaviour::BehaviourTreeBuilder& AwaitTask(engine::behaviour::BehaviourTreeBuilder& builder,
                                                   AwaitTaskNode::StartTask startTaskFunc) {
    return builder.AddNode(std::make_shared<AwaitTaskNode>(std::move(startTaskFunc)));
}

}  // namespace qf
