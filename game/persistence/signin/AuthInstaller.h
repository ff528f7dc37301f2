#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The sign-in services of the root context.
class AuthInstaller final : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
