#pragma once

#include <vector>

#include "engine/scene/Handle.h"

namespace qf {

class EnemyView;

// The enemies placed in the level, in scene order. The list is filled when the scene context is
// built and does not change while the level runs; dead enemies stay in it.
class IEnemyViewPool {
  public:
    virtual ~IEnemyViewPool() = default;

    virtual const std::vector<engine::scene::Handle<EnemyView>>& EnemyViews() const = 0;
};

}  // namespace qf
