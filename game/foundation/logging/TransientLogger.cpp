/*
 * Forwards entries to the shared logger under the stored tag, unless this object's own switch is
 * off.
 */
#include "game/foundation/logging/TransientLogger.h"

#include "game/foundation/logging/Logger.h"

namespace qf {

void TransientLogger::Log(LogKind logType, std::string_view message, std::string_view description,
                          LogContext context) {
    if (!_isEnabled) return;
    Logger::Instance()->Log(logType, message, description, _prefixTag, context);
}

// Retags this object in place, so other holders of it log under the new tag too.
std::shared_ptr<ILogger> TransientLogger::SetTag(std::string tagName) {
    _prefixTag = std::move(tagName);
    return shared_from_this();
}

}  // namespace qf
