#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The dialogs service to all its interfaces as a single. The root context also binds the view
// pool of DialogsView that the service takes its box from.
class DialogsInstaller final : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
