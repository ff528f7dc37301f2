/*
 * Forwards each crash-report call unchanged to the backend's crash reporting, which it shares
 * ownership of.
 */
#include "game/startup/backend/BackendCrashReporter.h"

#include <stdexcept>

namespace qf {

BackendCrashReporter::BackendCrashReporter(std::shared_ptr<engine::services::ICrashReporting> crashReporting)
    : _crashReporting(std::move(crashReporting)) {
    // The forwarding methods dereference the pointer unchecked, so a null one is refused at
    // construction.
    if (!_crashReporting) throw std::invalid_argument("crashReporting");
}

void BackendCrashReporter::SetUserId(std::string_view userId) { _crashReporting->SetUserId(userId); }
void BackendCrashReporter::Log(std::string_view line) { _crashReporting->Log(line); }
void BackendCrashReporter::RecordNonFatal(std::string_view message) {
    _crashReporting->RecordNonFatal(message);
}

}  // namespace qf
