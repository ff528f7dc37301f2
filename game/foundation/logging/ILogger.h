#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "game/foundation/logging/LogKind.h"

namespace qf {

// A consumer's own tagged logger. An empty description stands for none.
//
// The non-virtual helpers are the logger extensions every class uses. Log, Warning and
// Assert compile to nothing in builds without DEBUG; no shipped code path relies on them.
class ILogger {
  public:
    virtual ~ILogger() = default;

    virtual void Log(LogKind logType, std::string_view message, std::string_view description,
                     LogContext context = {}) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetIsEnabled(bool isEnabled) = 0;
    // Returns this logger, so a constructor can tag and store it in one step.
    virtual std::shared_ptr<ILogger> SetTag(std::string tagName) = 0;

    void Error(std::string_view message, LogContext context = {});
    void Error(std::string_view message, std::string_view description, LogContext context = {});
    // Message: what(); description: the exception's type and what().
    void Exception(const std::exception& exception, LogContext context = {});

    void Log(std::string_view message, LogContext context = {}) {
        if constexpr (kDebugLogging) Log(LogKind::Log, message, {}, context);
    }
    void Warning(std::string_view message, LogContext context = {}) {
        if constexpr (kDebugLogging) Log(LogKind::Warning, message, {}, context);
    }
    void Assert(std::string_view message, LogContext context = {}) {
        if constexpr (kDebugLogging) Log(LogKind::Assert, message, {}, context);
    }
};

// "<demangled type name>: <what()>": the closest we get to an exception's full text.
std::string DescribeException(const std::exception& exception);

}  // namespace qf
