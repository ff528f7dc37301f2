#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/foundation/logging/ILogger.h"

namespace qf {

// The per-consumer logger: a tag and an off switch in front of the app logger. Must be
// owned by a shared_ptr, since SetTag hands out this very object.
class TransientLogger : public ILogger, public std::enable_shared_from_this<TransientLogger> {
  public:
    using ILogger::Log;

    void Log(LogKind logType, std::string_view message, std::string_view description,
             LogContext context = {}) override;
    bool IsEnabled() const override { return _isEnabled; }
    void SetIsEnabled(bool isEnabled) override { _isEnabled = isEnabled; }
    std::shared_ptr<ILogger> SetTag(std::string tagName) override;

    const std::string& Tag() const { return _prefixTag; }

  private:
    std::string _prefixTag;
    bool _isEnabled = true;
};

}  // namespace qf
