#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourTree.h"
#include "engine/behaviour/Composite.h"
#include "engine/behaviour/Node.h"

namespace engine::behaviour {

// Builds a tree in reading order: a composite opens a level that End closes, and every other
// node is added to the innermost open composite, or becomes the root when nothing is open yet.
//
//   auto tree = BehaviourTreeBuilder()
//                   .Selector()
//                       .Sequence("Attack").Condition("Sees", sees).Do("Shoot", shoot).End()
//                       .Do("Patrol", patrol)
//                   .Build();
//
// A second root is a programming error (std::logic_error), as is End with nothing open or
// Build with nothing added; Build closes what is still open and leaves the builder empty.
class BehaviourTreeBuilder {
  public:
    BehaviourTreeBuilder& Sequence(std::string name = "Sequence");
    BehaviourTreeBuilder& Selector(std::string name = "Selector");
    // Opens a composite of one's own kind.
    BehaviourTreeBuilder& Composite(std::shared_ptr<behaviour::Composite> composite);
    BehaviourTreeBuilder& End();

    BehaviourTreeBuilder& Do(std::string name, std::function<NodeStatus()> action);
    BehaviourTreeBuilder& Condition(std::string name, std::function<bool()> predicate);
    // Adds a node as the next leaf (a composite given here is not opened).
    BehaviourTreeBuilder& AddNode(std::shared_ptr<Node> node);

    BehaviourTree Build();

  private:
    void Attach(const std::shared_ptr<Node>& node);

    std::shared_ptr<Node> _root;
    std::vector<std::shared_ptr<behaviour::Composite>> _open;
};

}  // namespace engine::behaviour
