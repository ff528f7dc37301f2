#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The root context's savegame classes, each a single bound to all its interfaces.
class SavegameServiceInstaller : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
