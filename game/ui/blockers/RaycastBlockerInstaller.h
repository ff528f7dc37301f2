#pragma once

#include "engine/di/Installer.h"

namespace qf {

// Both touch blockers, each a single bound to its interfaces. Their overlay views must be bound
// as templates in the same context or above it.
class RaycastBlockerInstaller : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
