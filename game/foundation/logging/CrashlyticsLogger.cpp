#include "game/foundation/logging/CrashlyticsLogger.h"

#include "game/foundation/extensions/StringExtensions.h"

namespace qf {

CrashlyticsLogger::CrashlyticsLogger(std::shared_ptr<ICrashReporter> crashReporter,
                                     std::string_view deviceUniqueIdentifier,
                                     const std::shared_ptr<Logger>& logger)
    : _crashReporter(std::move(crashReporter)) {
    _crashReporter->SetUserId(deviceUniqueIdentifier);
    // The handler owns the reporter rather than pointing at this object, so an entry raised
    // on another thread while we are destroyed still has a live target.
    _subscription =
        logger->AddOnLogged([reporter = _crashReporter](LogKind logType, const std::string& message,
                                                        const std::string& description) {
            Forward(*reporter, logType, message, description);
        });
}

CrashlyticsLogger::~CrashlyticsLogger() { _subscription->Dispose(); }

void CrashlyticsLogger::Log(LogKind logType, std::string_view message, std::string_view description) {
    Forward(*_crashReporter, logType, message, description);
}

void CrashlyticsLogger::Forward(ICrashReporter& crashReporter, LogKind logType, std::string_view message,
                                std::string_view description) {
    if (logType != LogKind::Error && logType != LogKind::Exception) return;
    if (!StringExtensions::IsNullOrWhitespace(description)) crashReporter.Log(description);
    if (!StringExtensions::IsNullOrWhitespace(message)) crashReporter.RecordNonFatal(message);
}

}  // namespace qf
