#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/foundation/logging/ILogger.h"
#include "game/foundation/logging/LogKind.h"

namespace qf::testing {

struct LogEntry {
    LogKind Kind;
    std::string Message;
    std::string Description;

    bool operator==(const LogEntry&) const = default;
};

// Lets a failed expectation show the entry instead of its bytes.
inline void PrintTo(const LogEntry& entry, std::ostream* stream) {
    *stream << "{kind " << static_cast<int>(entry.Kind) << ", \"" << entry.Message << "\", \""
            << entry.Description << "\"}";
}

// Keeps what a class under test logs, and its tag, so tests can read what was reported. A
// disabled logger keeps nothing, as the real one drops those entries.
class RecordingLogger : public ILogger, public std::enable_shared_from_this<RecordingLogger> {
  public:
    using ILogger::Log;

    void Log(LogKind kind, std::string_view message, std::string_view description, LogContext = {}) override {
        if (_isEnabled) _entries.push_back({kind, std::string(message), std::string(description)});
    }
    bool IsEnabled() const override { return _isEnabled; }
    void SetIsEnabled(bool isEnabled) override { _isEnabled = isEnabled; }
    std::shared_ptr<ILogger> SetTag(std::string tagName) override {
        _tag = std::move(tagName);
        return shared_from_this();
    }

    const std::string& Tag() const { return _tag; }
    const std::vector<LogEntry>& Entries() const { return _entries; }

    std::vector<std::string> Messages(LogKind kind) const {
        std::vector<std::string> messages;
        for (const auto& entry : _entries)
            if (entry.Kind == kind) messages.push_back(entry.Message);
        return messages;
    }
    std::vector<std::string> Errors() const { return Messages(LogKind::Error); }
    std::vector<std::string> Warnings() const { return Messages(LogKind::Warning); }

    void Clear() { _entries.clear(); }

  private:
    std::string _tag;
    std::vector<LogEntry> _entries;
    bool _isEnabled = true;
};

}  // namespace qf::testing
