#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The toast model and presenter, each to all its interfaces as a single. The root context also
// binds the ToasterMessageView template; the strip is made on the first toast.
class ToasterMessageInstaller final : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
