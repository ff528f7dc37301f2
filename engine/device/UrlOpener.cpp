/*
 * Checks a link's scheme and characters, then passes it to the installed handler, or to a default
 * that logs and remembers it. The handler and the remembered link share one mutex, which is held
 * only while they are read or swapped, not while a handler runs.
 */
#include "engine/device/UrlOpener.h"

#include <array>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/device/Console.h"

namespace engine::device {

namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<const UrlOpener::Handler> handler;
    std::optional<std::string> lastUrl;
};

State& Shared() {
    static State state;
    return state;
}

constexpr std::array<std::string_view, 4> AllowedSchemes = {"http", "https", "mailto", "market"};

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ignores case only in scheme; allowed must already be lower case, as the table's entries are.
bool SchemeIs(std::string_view scheme, std::string_view allowed) {
    if (scheme.size() != allowed.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (Lower(scheme[i]) != allowed[i]) return false;
    }
    return true;
}

void DefaultHandler(const std::string& url) {
    Console::Info("Open URL: " + url);
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.lastUrl = url;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    const auto colon = url.find(':');
    // Turns down text without a colon, with nothing before it, or with nothing after it, such as
    // "https:". This also ensures that scheme.front() below has a character to read.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
    const auto scheme = url.substr(0, colon);
    if (!IsAlpha(scheme.front())) return false;
    bool allowed = false;
    for (auto candidate : AllowedSchemes) allowed = allowed || SchemeIs(scheme, candidate);
    if (!allowed) return false;
    // Control characters have no place in a link and could confuse whatever opens it.
    for (char c : url) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and
        // would be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::OpenUrl(std::string_view url) {
    if (!IsAllowed(url)) {
        Console::Error("Refusing to open the URL '" + std::string(url) +
                       "': only http, https, mailto and market links are opened.");
        return false;
    }
    // The pointer is copied under the lock and called after its release. DefaultHandler locks the
    // same non-recursive mutex, so calling it with the lock held would deadlock. The copy also
    // keeps the handler alive if SetHandler replaces it during the call.
    std::shared_ptr<const Handler> handler;
    {
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        handler = state.handler;
    }
    const std::string text(url);
    if (handler) {
        (*handler)(text);
    } else {
        DefaultHandler(text);
    }
    return true;
}

UrlOpener::Handler UrlOpener::SetHandler(Handler handler) {
    // An empty function is stored as a null pointer, which is what OpenUrl tests to choose the
    // default.
    auto next = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    auto previous = std::exchange(state.handler, std::move(next));
    return previous ? *previous : Handler{};
}

std::optional<std::string> UrlOpener::LastUrl() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.lastUrl;
}

void UrlOpener::ClearLastUrl() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.lastUrl.reset();
}

}  // namespace engine::device
