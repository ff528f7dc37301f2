/*
 * Sends console lines to stderr or to one process-wide replaceable sink, and offers a capture that
 * installs itself as that sink. sinkMutex guards only the copy and the swap of the pointer; each
 * capture guards its lines with a mutex of its own. Captures must end in the reverse order of
 * their creation, since each one puts back the sink it found.
 */
#include "engine/device/Console.h"

#include <cstdio>
#include <utility>

namespace engine::device {

namespace {

std::mutex sinkMutex;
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
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(kind), static_cast<int>(text.size()), text.data());
}

Console::Sink Console::SetSink(Sink sink) {
    auto next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex);
    auto previous = std::exchange(currentSink, std::move(next));
    return previous ? *previous : Sink{};
}

ScopedConsoleCapture::ScopedConsoleCapture() : _store(std::make_shared<Store>()) {
    // The lambda shares ownership of the store instead of holding this, so a Write that copied the
    // sink just before the capture ended still has a live store to append to.
    _previous = Console::SetSink([store = _store](ConsoleKind kind, const std::string& text) {
        std::lock_guard lock(store->mutex);
        store->lines.push_back({kind, text});
    });
}

ScopedConsoleCapture::~ScopedConsoleCapture() { Console::SetSink(std::move(_previous)); }

std::vector<ScopedConsoleCapture::Line> ScopedConsoleCapture::Lines() const {
    std::lock_guard lock(_store->mutex);
    return _store->lines;
}

// The fragments must all occur in one line, in whatever order; an empty list matches the first
// line of the kind.
bool ScopedConsoleCapture::Contains(ConsoleKind kind,
                                    std::initializer_list<std::string_view> fragments) const {
    std::lock_guard lock(_store->mutex);
    for (const auto& line : _store->lines) {
        if (line.kind != kind) continue;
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
