#pragma once

#include "engine/di/Installer.h"

namespace qf {

// Where each new layout version binds its migration (as ISavegameMigration). The current layout
// is the first, so there is none yet.
class SavegameMigrations : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
