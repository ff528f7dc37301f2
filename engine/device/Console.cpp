/*
 * Routes console lines either to an installed sink or to stderr, where a leading colour tag is
 * rendered for the terminal. The current sink is shared state behind a mutex, and a writer takes a
 * reference to it under the lock but calls it afterwards. The scoped capture is built on the same
 * swap: it installs a sink that stores lines and hands the previous one back when it ends.
 */
#include "engine/device/Console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine::device {

namespace {

std::mutex sinkMutex;
// Null means stderr. The shared pointer keeps a sink alive for a writer still calling it while
// another thread installs a new one.
std::shared_ptr<const Console::Sink> currentSink;

}  // namespace

const char* ToString(ConsoleKind kind) {
    switch (kind) {
        case ConsoleKind::Info:
            return "Info";
        case ConsoleKind::Warning:
            return "Warning";
        case ConsoleKind::Error:
            return "Error";
    }
    // Reached just for a value outside the enumeration.
    return "Info";
}

void Console::Write(ConsoleKind kind, std::string_view text) {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = currentSink;
    }
    // Called outside the lock so a sink may log or swap sinks itself.
    if (sink) {
        (*sink)(kind, std::string(text));
        return;
    }
    const std::string shown =
        RenderForStderr(text, ColourWanted(::isatty(STDERR_FILENO) == 1, std::getenv("NO_COLOR")));
    std::fprintf(stderr, "[%s] %.*s\n", ToString(kind), static_cast<int>(shown.size()), shown.data());
}

// With colour off, "[<color=#FF8000>Save</color>] done" becomes "[Save] done"; with it on, "Save"
// is wrapped in the colour 255, 128, 0. A line that departs from this form at any point is
// returned unchanged.
std::string Console::RenderForStderr(std::string_view text, bool colour) {
    constexpr std::string_view open = "[<color=#";
    constexpr std::string_view close = "</color>] ";
    constexpr std::size_t hexDigits = 6;
    // 9 characters of opening, 6 digits and the '>' put the tag's text at index 16.
    const std::size_t tagStart = open.size() + hexDigits + 1;
    if (!text.starts_with(open) || text.size() < tagStart || text[tagStart - 1] != '>')
        return std::string(text);
    int rgb[3] = {};
    for (std::size_t i = 0; i < hexDigits; ++i) {
        const char c = text[open.size() + i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return std::string(text);
        // Two digits feed each channel: "80" gives 8, then 8 * 16 + 0 = 128.
        rgb[i / 2] = rgb[i / 2] * 16 + digit;
    }
    const std::size_t tagEnd = text.find(close, tagStart);
    if (tagEnd == std::string_view::npos) return std::string(text);

    const std::string_view tag = text.substr(tagStart, tagEnd - tagStart);
    std::string shown = "[";
    if (colour) {
        shown.append("\x1b[38;2;")
            .append(std::to_string(rgb[0]))
            .append(";")
            .append(std::to_string(rgb[1]))
            .append(";")
            .append(std::to_string(rgb[2]))
            .append("m")
            .append(tag)
            .append("\x1b[0m");
    } else {
        shown.append(tag);
    }
    shown.append("] ").append(text.substr(tagEnd + close.size()));
    return shown;
}

bool Console::ColourWanted(bool stderrIsTerminal, const char* noColor) {
    return stderrIsTerminal && (noColor == nullptr || *noColor == '\0');
}

Console::Sink Console::SetSink(Sink sink) {
    // An empty function is stored as null, so Write needs to test just the pointer.
    auto next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex);
    auto previous = std::exchange(currentSink, std::move(next));
    return previous ? *previous : Sink{};
}

ScopedConsoleCapture::ScopedConsoleCapture() : _store(std::make_shared<Store>()) {
    // The sink shares ownership of the store, so a thread that took the sink before the capture
    // ended can still write to it afterwards.
    _previous = Console::SetSink([store = _store](ConsoleKind kind, const std::string& text) {
        std::lock_guard lock(store->mutex);
        store->lines.push_back({kind, text});
    });
}

// Restores what was installed at construction, so overlapping captures must end in reverse order
// of creation; otherwise an ended capture's sink comes back.
ScopedConsoleCapture::~ScopedConsoleCapture() { Console::SetSink(std::move(_previous)); }

std::vector<ScopedConsoleCapture::Line> ScopedConsoleCapture::Lines() const {
    std::lock_guard lock(_store->mutex);
    // Returns a copy made under the lock, which later lines do not change.
    return _store->lines;
}

bool ScopedConsoleCapture::Contains(ConsoleKind kind,
                                    std::initializer_list<std::string_view> fragments) const {
    std::lock_guard lock(_store->mutex);
    for (const auto& line : _store->lines) {
        if (line.kind != kind) continue;
        // Stays true for an empty fragment list, so any line of the kind then matches.
        bool all = true;
        for (auto fragment : fragments) all = all && line.text.find(fragment) != std::string::npos;
        if (all) return true;
    }
    return false;
}

size_t ScopedConsoleCapture::Count(ConsoleKind kind) const {
    std::lock_guard lock(_store->mutex);
    size_t count = 0;
    for (const auto& line : _store->lines) count += line.kind == kind ? 1 : 0;
    return count;
}

void ScopedConsoleCapture::Clear() {
    std::lock_guard lock(_store->mutex);
    _store->lines.clear();
}

}  // namespace engine::device
