#pragma once

#include <memory>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/task/CancellationTokenSource.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// The scope of one container level. Disposing cancels the token first, so members that
// look at it while they end see it cancelled, then disposes the members in the order they
// were added. Adding to a disposed scope disposes the item at once.
class Disposer : public virtual IDisposer, public engine::rx::IDisposable {
  public:
    Disposer();
    ~Disposer() override = default;
    Disposer(const Disposer&) = delete;
    Disposer& operator=(const Disposer&) = delete;

    void Add(engine::rx::DisposablePtr disposable) override;
    // After disposal this is the token of the last generation: it reads as cancelled.
    engine::task::CancellationToken CancellationToken() const override;
    virtual bool IsDisposed() const;
    void Dispose() override;

    // Takes a member out and disposes it; false when it is not a member (any more).
    bool Remove(const engine::rx::DisposablePtr& disposable);

  protected:
    // Ends the current generation of token and members; the scope stays live.
    void ClearMembers();
    // Cancels the current generation's token; the members stay. Nothing once disposed.
    void CancelToken();

  private:
    std::unique_ptr<engine::rx::CompositeDisposable> _composite;
    engine::task::CancellationTokenSource _tokenSource;
};

}  // namespace qf
