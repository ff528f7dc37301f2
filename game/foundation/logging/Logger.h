#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/rx/Disposable.h"
#include "game/foundation/SingletonBase.h"
#include "game/foundation/logging/LogKind.h"

namespace qf {

// The one app logger. Each line gets the tag's coloured prefix, goes to the engine console
// by kind and is raised through OnLogged, where crash reporting listens.
//
// Never throws: an unknown kind becomes an error line, a failing handler is reported on
// stderr and the other handlers still run. Safe to call from several threads.
class Logger : public SingletonBase<Logger> {
  public:
    // Arguments: kind, message with the "[tag] " in front, description ("" for none).
    using LogHandler =
        std::function<void(LogKind logType, const std::string& message, const std::string& description)>;

    static constexpr std::string_view LoggerDebugSymbol = "DEBUG";

    // The process uses Instance(); separate instances are for tests.
    Logger();

    void Log(LogKind logType, std::string_view message, std::string_view description,
             std::string_view prefixTag, LogContext context = {});

    bool IsEnabled() const { return _isEnabled.load(std::memory_order_relaxed); }
    void SetIsEnabled(bool isEnabled) { _isEnabled.store(isEnabled, std::memory_order_relaxed); }

    // Adds an OnLogged handler; disposing the result removes it, also during an entry:
    // a removed handler is not called again.
    engine::rx::DisposablePtr AddOnLogged(LogHandler handler);

    // "[<color=#RRGGBB>tag</color>] ", or "" for a blank tag. Computed once per tag.
    std::string GetPrefix(std::string_view prefixTag);

    // Entries on the shared instance, for code that runs before the container exists.
    static void Error(std::string_view message, std::string_view description = {},
                      std::string_view prefixTag = {}, LogContext context = {});
    static void Exception(const std::exception& exception, std::string_view prefixTag = {},
                          LogContext context = {});
    static void Log(std::string_view message, std::string_view prefixTag = {}, LogContext context = {}) {
        if constexpr (kDebugLogging) Instance()->Log(LogKind::Log, message, {}, prefixTag, context);
    }
    static void Warning(std::string_view message, std::string_view prefixTag = {}, LogContext context = {}) {
        if constexpr (kDebugLogging) Instance()->Log(LogKind::Warning, message, {}, prefixTag, context);
    }
    static void Assert(std::string_view message, std::string_view prefixTag = {}, LogContext context = {}) {
        if constexpr (kDebugLogging) Instance()->Log(LogKind::Assert, message, {}, prefixTag, context);
    }

  private:
    struct Handlers;

    void Write(LogKind logType, std::string_view message, std::string_view description,
               std::string_view prefixTag);
    void RaiseOnLogged(LogKind logType, const std::string& message, const std::string& description);

    std::atomic<bool> _isEnabled{true};
    std::mutex _prefixMutex;
    std::map<std::string, std::string, std::less<>> _prefixes;
    std::shared_ptr<Handlers> _handlers;
};

}  // namespace qf
