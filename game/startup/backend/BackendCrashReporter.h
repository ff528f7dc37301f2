#pragma once

#include <memory>
#include <string_view>

#include "engine/services/IBackend.h"
#include "game/foundation/logging/ICrashReporter.h"

namespace qf {

// The backend's crash reporting as the crash-report logger sees it.
class BackendCrashReporter : public ICrashReporter {
  public:
    explicit BackendCrashReporter(std::shared_ptr<engine::services::ICrashReporting> crashReporting);

    void SetUserId(std::string_view userId) override;
    void Log(std::string_view line) override;
    void RecordNonFatal(std::string_view message) override;

  private:
    std::shared_ptr<engine::services::ICrashReporting> _crashReporting;
};

}  // namespace qf
