#pragma once

#include <functional>

#include "engine/behaviour/ActionNode.h"
#include "engine/tween/Tween.h"

namespace qf {

// Lets a behaviour tree wait for a tween: each run creates one and the node runs until the tween
// is gone (completed and killed, or killed). It never fails.
class WaitForTweenNode final : public engine::behaviour::ActionNode {
  public:
    using CreateTween = std::function<engine::tween::TweenPtr()>;

    // Without a function the node succeeds at once.
    explicit WaitForTweenNode(CreateTween createTween);

  protected:
    void OnStart() override;
    engine::behaviour::NodeStatus OnUpdate() override;

  private:
    CreateTween _createTween;
    engine::tween::TweenPtr _tween;
};

}  // namespace qf
