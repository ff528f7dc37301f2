/*
 * Reads and writes clipboard text through an installed pair of functions, or through a string kept
 * in the process when none is installed. Both text methods take a shared_ptr to the backend under
 * the mutex and call it after unlocking, so a backend may call back into Clipboard and survives
 * being replaced in mid-call.
 */
#include "engine/device/Clipboard.h"

#include <memory>
#include <mutex>
#include <utility>

namespace engine::device {

namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<const Clipboard::Backend> backend;
    std::string text;
};

State& Shared() {
    static State state;
    return state;
}

std::shared_ptr<const Clipboard::Backend> CurrentBackend() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.backend;
}

}  // namespace

std::string Clipboard::GetText() {
    if (auto backend = CurrentBackend()) return backend->Get();
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.text;
}

void Clipboard::SetText(std::string_view text) {
    if (auto backend = CurrentBackend()) {
        backend->Set(std::string(text));
        return;
    }
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.text = text;
}

Clipboard::Backend Clipboard::SetBackend(Backend backend) {
    auto next = backend ? std::make_shared<const Backend>(std::move(backend)) : nullptr;
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    auto previous = std::exchange(state.backend, std::move(next));
    // Copied, not moved: another thread may still be calling through the same shared object.
    return previous ? *previous : Backend{};
}

}  // namespace engine::device
