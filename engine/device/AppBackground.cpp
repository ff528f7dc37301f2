/*
 * Passes a request to leave the foreground to a replaceable handler, or counts and logs it when
 * there is none. The handler and the count are shared by the whole process and guarded by one
 * mutex.
 */
#include "engine/device/AppBackground.h"

#include <memory>
#include <mutex>
#include <utility>

#include "engine/device/Console.h"

namespace engine::device {

namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<const AppBackground::Handler> handler;
    int defaultRequests = 0;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void AppBackground::MoveToBackground() {
    std::shared_ptr<const Handler> handler;
    {
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        // Copied under the lock but called after it is released, so a handler may call SetHandler
        // without deadlock, and one replaced meanwhile lives until its call ends.
        handler = state.handler;
        if (!handler) ++state.defaultRequests;
    }
    if (handler) {
        (*handler)();
    } else {
        Console::Info("Move to background");
    }
}

AppBackground::Handler AppBackground::SetHandler(Handler handler) {
    // An empty function is stored as a null pointer, which MoveToBackground takes as the default.
    auto next = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    auto previous = std::exchange(state.handler, std::move(next));
    return previous ? *previous : Handler{};
}

int AppBackground::DefaultRequestCount() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    return state.defaultRequests;
}

void AppBackground::ResetDefaultRequestCount() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.defaultRequests = 0;
}

}  // namespace engine::device
