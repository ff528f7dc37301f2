#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::device {

enum class ConsoleKind { Info, Warning, Error };

const char* ToString(ConsoleKind kind);

// The engine console. Lines go to stderr as "[Error] text" unless a sink takes them; the game's
// logger writes through here so tests can read what was logged.
class Console {
  public:
    using Sink = std::function<void(ConsoleKind, const std::string&)>;

    static void Info(std::string_view text) { Write(ConsoleKind::Info, text); }
    static void Warning(std::string_view text) { Write(ConsoleKind::Warning, text); }
    static void Error(std::string_view text) { Write(ConsoleKind::Error, text); }
    static void Write(ConsoleKind kind, std::string_view text);

    // Replaces where lines go; an empty sink means stderr again. Returns the previous sink.
    static Sink SetSink(Sink sink);

    // How a line reads on stderr. A colour tag opening the line as the logger writes its tags,
    // "[<color=#RRGGBB>tag</color>] ", becomes the tag in that colour (a 24-bit ANSI escape) when
    // `colour`, else the bare tag; any other markup stays as written. Sinks get the text as it is.
    static std::string RenderForStderr(std::string_view text, bool colour);
    // Colour on a terminal only, and not when NO_COLOR is set (to anything but "").
    static bool ColourWanted(bool stderrIsTerminal, const char* noColor);
};

// Collects every console line while it lives, then puts the previous sink back.
class ScopedConsoleCapture {
  public:
    struct Line {
        ConsoleKind kind;
        std::string text;
    };

    ScopedConsoleCapture();
    ~ScopedConsoleCapture();
    ScopedConsoleCapture(const ScopedConsoleCapture&) = delete;
    ScopedConsoleCapture& operator=(const ScopedConsoleCapture&) = delete;

    std::vector<Line> Lines() const;
    // True when some line of the kind contains every one of the fragments.
    bool Contains(ConsoleKind kind, std::initializer_list<std::string_view> fragments) const;
    size_t Count(ConsoleKind kind) const;
    void Clear();

  private:
    struct Store {
        mutable std::mutex mutex;
        std::vector<Line> lines;
    };
    std::shared_ptr<Store> _store;
    Console::Sink _previous;
};

}  // namespace engine::device
