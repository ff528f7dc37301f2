#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The savegame context's analytics: the service, transaction and session tracking and the
// process-wide loading-time probe, handed this context's analytics service.
class AnalyticsInstaller : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
