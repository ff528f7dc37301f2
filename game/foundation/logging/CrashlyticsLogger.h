#pragma once

#include <memory>
#include <string_view>

#include "engine/rx/Disposable.h"
#include "game/foundation/logging/ICrashReporter.h"
#include "game/foundation/logging/LogKind.h"
#include "game/foundation/logging/Logger.h"

namespace qf {

// Forwards the app logger's errors and exceptions to crash reporting from the moment the
// backend has started. Stops listening when destroyed.
class CrashlyticsLogger {
  public:
    CrashlyticsLogger(std::shared_ptr<ICrashReporter> crashReporter, std::string_view deviceUniqueIdentifier,
                      const std::shared_ptr<Logger>& logger = Logger::Instance());
    ~CrashlyticsLogger();
    CrashlyticsLogger(const CrashlyticsLogger&) = delete;
    CrashlyticsLogger& operator=(const CrashlyticsLogger&) = delete;

    void Log(LogKind logType, std::string_view message, std::string_view description);

  private:
    static void Forward(ICrashReporter& crashReporter, LogKind logType, std::string_view message,
                        std::string_view description);

    std::shared_ptr<ICrashReporter> _crashReporter;
    engine::rx::DisposablePtr _subscription;
};

}  // namespace qf
