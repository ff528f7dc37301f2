#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine::rx {

// The one disposable interface of the engine and the game: subscriptions, scopes,
// tweens and container-owned services all end through it.
class IDisposable {
  public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

// Runs an action once, on the first Dispose.
class ActionDisposable final : public IDisposable {
  public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override {
        if (auto action = std::exchange(_action, nullptr)) action();
    }

  private:
    std::function<void()> _action;
};

// A disposable that does nothing, for streams that never emit.
class EmptyDisposable final : public IDisposable {
  public:
    void Dispose() override {}
};

namespace Disposable {
inline DisposablePtr Create(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
}
// One shared instance: it holds nothing, and a steady loop asks for it often.
inline DisposablePtr Empty() {
    static const DisposablePtr empty = std::make_shared<EmptyDisposable>();
    return empty;
}
}  // namespace Disposable

}  // namespace engine::rx
