#pragma once

#include <functional>
#include <optional>

#include "engine/behaviour/ActionNode.h"
#include "engine/task/Task.h"

namespace qf {

// Lets a behaviour tree wait for asynchronous work: each run starts a task and the node runs
// until it has ended. Whether the task succeeded, failed or was cancelled, the node succeeds; a
// fault stays in the task and is reported as unobserved once the node lets go of it.
class AwaitTaskNode final : public engine::behaviour::ActionNode {
  public:
    using StartTask = std::function<engine::task::Task<>()>;

    // Without a function the node succeeds at once.
    explicit AwaitTaskNode(StartTask startTaskFunc);

  protected:
    void OnStart() override;
    engine::behaviour::NodeStatus OnUpdate() override;

  private:
    StartTask _startTaskFunc;
    std::optional<engine::task::Task<>> _task;
};

}  // namespace qf
