#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "game/gameplay/enemies/EnemyPatrolAction.h"

namespace qf {

// An enemy's route. Its own object marks the enemy's post: the route starts by walking back to
// the post and turning to the post's yaw, then runs the authored steps.
//
// Authored fields: "_actions", a list of steps
//   { "_type": 0 (MoveTo) | 1 (RotateTo) | 2 (Wait), "_position": [x, y, z], "_floatValue": v }
// where "_position" and "_floatValue" may be left out (zero). A RotateTo yaw is in degrees, a
// Wait in seconds and must not be negative.
class EnemyPatrolPath : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<EnemyPatrolPath>& fields);

    // The full route; built when the component wakes, or at the first read if that comes first,
    // from the post's pose at that moment. It never changes afterwards.
    const std::vector<EnemyPatrolAction>& Actions();

    const std::vector<EnemyPatrolAction>& AuthoredActions() const { return _actions; }
    // Only before the route is built.
    void SetAuthoredActions(std::vector<EnemyPatrolAction> actions);

  protected:
    void Awake() override;

  private:
    void Build();

    std::vector<EnemyPatrolAction> _actions;
    std::vector<EnemyPatrolAction> _route;
    bool _built = false;
};

}  // namespace qf
