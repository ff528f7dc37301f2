/*
 * Writes log entries to the device console and then passes them to subscribed handlers. The static
 * helpers go through the shared instance to Log, which checks the enabled flag and contains
 * failures; Write formats the text, picks the console level and raises the event. The handler list
 * and the prefix cache have separate mutexes, since entries may arrive from several threads.
 * Handlers run synchronously on the thread that logs.
 */
#include "game/foundation/logging/Logger.h"

#include <cstdio>
#include <vector>

#include "engine/device/Console.h"
#include "game/foundation/extensions/StringExtensions.h"
#include "game/foundation/logging/ILogger.h"

namespace qf {

namespace {

// Shared by the list, by running raises and by the subscription, so a handler stays alive while
// one of them still holds it.
struct HandlerEntry {
    explicit HandlerEntry(Logger::LogHandler handler) : handler(std::move(handler)) {}
    Logger::LogHandler handler;
    // Atomic because disposal may clear it on one thread while another is raising an entry.
    std::atomic<bool> active{true};
};

}  // namespace

// Held through a shared_ptr so that subscriptions can refer to it weakly and be disposed after the
// logger is gone.
struct Logger::Handlers {
    std::mutex mutex;
    std::vector<std::shared_ptr<HandlerEntry>> entries;
};

Logger::Logger() : _handlers(std::make_shared<Handlers>()) {}

void Logger::Log(LogKind logType, std::string_view message, std::string_view description,
                 std::string_view prefixTag, LogContext /*context*/) {
    // A disabled logger skips the handlers as well as the console.
    if (!IsEnabled()) return;
    // Logging is the last line of defence; a failure here must not become the caller's.
    try {
        Write(logType, message, description, prefixTag);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "[Logger] Writing a log entry failed: %s\n",
                     DescribeException(exception).c_str());
    } catch (...) {
        std::fprintf(stderr, "[Logger] Writing a log entry failed with an unknown exception\n");
    }
}

void Logger::Write(LogKind logType, std::string_view message, std::string_view description,
                   std::string_view prefixTag) {
    std::string text = GetPrefix(prefixTag);
    text.append(message);
    if (!description.empty()) text.append("\n").append(description);

    switch (logType) {
        case LogKind::Error:
        case LogKind::Exception:
            engine::device::Console::Error(text);
            break;
        case LogKind::Warning:
            engine::device::Console::Warning(text);
            break;
        case LogKind::Log:
            engine::device::Console::Info(text);
            break;
        // Assert entries print nothing here but still reach the handlers below.
        case LogKind::Assert:
            break;
        default:
            engine::device::Console::Error("Log entry of unknown kind " +
                                           std::to_string(static_cast<int>(logType)) + ": " + text);
            // An unknown kind is printed as an error and never reaches the handlers.
            return;
    }

    // Handlers get the tag without colour markup: tag "Shop" and message "Failed" arrive as
    // "[Shop] Failed", while the console text wraps Shop in a colour tag. The description is
    // passed separately instead of being appended.
    std::string eventMessage;
    if (StringExtensions::IsNullOrWhitespace(prefixTag)) {
        eventMessage = message;
    } else {
        eventMessage.append("[").append(prefixTag).append("] ").append(message);
    }
    RaiseOnLogged(logType, eventMessage, std::string(description));
}

engine::rx::DisposablePtr Logger::AddOnLogged(LogHandler handler) {
    auto entry = std::make_shared<HandlerEntry>(std::move(handler));
    {
        std::lock_guard lock(_handlers->mutex);
        _handlers->entries.push_back(entry);
    }
    // The caller must keep the returned disposable to be able to unsubscribe. It owns the entry
    // but only a weak reference to the list, so it does not prolong the list's life.
    return engine::rx::Disposable::Create([weakHandlers = std::weak_ptr<Handlers>(_handlers), entry] {
        // Cleared before the entry is erased, so a raise that has already copied the list skips
        // this handler. A call already running is not waited for, so what the handler captures
        // must outlive it.
        entry->active = false;
        auto handlers = weakHandlers.lock();
        if (!handlers) return;
        std::lock_guard lock(handlers->mutex);
        std::erase(handlers->entries, entry);
    });
}

void Logger::RaiseOnLogged(LogKind logType, const std::string& message, const std::string& description) {
    std::vector<std::shared_ptr<HandlerEntry>> entries;
    {
        std::lock_guard lock(_handlers->mutex);
        if (_handlers->entries.empty()) return;
        // Copies the pointers, not the handlers; one added during this raise is first called for
        // the next entry.
        entries = _handlers->entries;
    }
    // Called outside the lock: a handler may log, add or remove handlers.
    for (const auto& entry : entries) {
        if (!entry->active) continue;
        // Caught per handler, so one that throws does not keep the later ones from being called.
        try {
            entry->handler(logType, message, description);
        } catch (const std::exception& exception) {
            std::fprintf(stderr, "[Logger] OnLogged handler failed: %s\n",
                         DescribeException(exception).c_str());
        } catch (...) {
            std::fprintf(stderr, "[Logger] OnLogged handler failed with an unknown exception\n");
        }
    }
}

std::string Logger::GetPrefix(std::string_view prefixTag) {
    if (StringExtensions::IsNullOrWhitespace(prefixTag)) return {};
    // Held while the colour is computed, which takes the MD5 lock inside this one; code under the
    // MD5 lock must therefore not log, or the two could deadlock.
    std::lock_guard lock(_prefixMutex);
    if (const auto found = _prefixes.find(prefixTag); found != _prefixes.end()) return found->second;
    std::string prefix = "[";
    prefix.append(StringExtensions::ToHexColorTag(StringExtensions::ToColorHash(prefixTag)))
        .append(prefixTag)
        .append(StringExtensions::GetClosingColorTag())
        .append("] ");
    // One entry per distinct tag, and nothing here removes them, so tags should come from a small
    // fixed set rather than carry ids or other changing text.
    _prefixes.emplace(std::string(prefixTag), prefix);
    return prefix;
}

void Logger::Error(std::string_view message, std::string_view description, std::string_view prefixTag,
                   LogContext context) {
    Instance()->Log(LogKind::Error, message, description, prefixTag, context);
}

void Logger::Exception(const std::exception& exception, std::string_view prefixTag, LogContext context) {
    Instance()->Log(LogKind::Exception, exception.what(), DescribeException(exception), prefixTag, context);
}

}  // namespace qf
