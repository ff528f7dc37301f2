#pragma once

#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "game/ads/CheatVideoAdState.h"

namespace qf {

// The debug override of both ad states; Default lets the real state through.
class ICheatAdService {
  public:
    virtual ~ICheatAdService() = default;

    virtual std::shared_ptr<engine::rx::ReactiveProperty<qf::CheatVideoAdState>> CheatVideoAdState()
        const = 0;
};

}  // namespace qf
