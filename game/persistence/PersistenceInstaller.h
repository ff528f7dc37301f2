#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The savegame context's persistence classes: each feature's view of its record.
class PersistenceInstaller : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
