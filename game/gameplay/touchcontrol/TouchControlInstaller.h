#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The joystick's model and presenter, each a single bound to its interfaces. The view must be
// bound as an instance in the same context.
class TouchControlInstaller : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
