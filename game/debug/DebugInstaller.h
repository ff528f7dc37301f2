#pragma once

#include "engine/di/Container.h"

namespace qf {

// The root context's debug tools: the debug savegame panel in every build, the root cheat
// containers in development builds.
class DebugInstaller {
  public:
    void InstallBindings(engine::di::Container& container);
};

}  // namespace qf
