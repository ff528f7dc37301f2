#pragma once

#include "engine/di/Container.h"

namespace qf {

// The savegame context's item processors: one per item type, and the processor over them.
class ItemsInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
