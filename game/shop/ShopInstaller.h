#pragma once

#include "engine/di/Container.h"

namespace qf {

// The shop inside the savegame context, rebuilt with every savegame.
class ShopInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
