/*
 * Owns at most one disposable at a time and passes disposal on to it; once disposed itself, it
 * stays so and disposes whatever is handed in later.
 */
#pragma once

#include <utility>

#include "engine/rx/Disposable.h"

namespace engine::rx {

// Holds one replaceable disposable: setting a new one disposes the previous.
class SerialDisposable final : public IDisposable {
  public:
    SerialDisposable() = default;
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    void SetDisposable(DisposablePtr disposable) {
        if (_disposed) {
            if (disposable) disposable->Dispose();
            return;
        }
        // The new one is stored before the old is disposed, so a nested call sees the current
        // state. Null just clears the slot.
        if (auto previous = std::exchange(_current, std::move(disposable))) previous->Dispose();
    }

    DisposablePtr Disposable() const { return _current; }

    bool IsDisposed() const { return _disposed; }

    void Dispose() override {
        if (_disposed) return;
        _disposed = true;
        if (auto previous = std::exchange(_current, nullptr)) previous->Dispose();
    }

  private:
    DisposablePtr _current;
    bool _disposed = false;
};

}  // namespace engine::rx
