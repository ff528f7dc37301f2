#pragma once

#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/task/CancellationToken.h"

namespace engine::task {

// Owns the right to cancel. Tokens share its state, so they stay valid (and keep reading as
// cancelled, if they were) after the source is disposed or destroyed. Destroying a source disposes it.
class CancellationTokenSource {
  public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source that is cancelled as soon as any of the tokens is.
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const noexcept { return _state && _state->IsCanceled(); }
    bool IsDisposed() const noexcept { return !_state || _state->IsDisposed(); }

    // Runs the registered callbacks once, synchronously, in registration order. Does nothing once
    // cancelled or disposed. If callbacks throw, all still run and the first error is rethrown.
    void Cancel();

    // Drops the callbacks; tokens keep their current cancelled state for good.
    void Dispose();

  private:
    std::shared_ptr<detail::CancellationState> _state;
    std::vector<rx::DisposablePtr> _links;
};

}  // namespace engine::task
