#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The player of a level: its presenter and its model, each one instance under all its
// interfaces, so the model gets the per-frame tick and the presenter its initialize hook.
class PlayerInstaller final : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
