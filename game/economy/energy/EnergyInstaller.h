#pragma once

#include "engine/di/Container.h"

namespace qf {

// The savegame context's energy models and the facade over them.
class EnergyInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
