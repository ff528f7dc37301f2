#pragma once

#include <memory>

#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/ITransientDisposer.h"

namespace qf {

// A clearable child scope, owned by the parent scope it registers with. It ends at the
// latest with its parent. When its own owner disposes it first, it leaves the parent, so
// short-lived scopes (one per state, per toast) do not pile up in a long-lived parent.
class TransientDisposer final : public Disposer,
                                public ITransientDisposer,
                                public std::enable_shared_from_this<TransientDisposer> {
  public:
    // Registers the new scope with `parent`; under a disposed parent it starts disposed.
    static std::shared_ptr<ITransientDisposer> Create(const std::shared_ptr<IDisposer>& parent);

    void Clear() override;
    void Cancel() override;
    void Dispose() override;

  private:
    explicit TransientDisposer(const std::shared_ptr<IDisposer>& parent);

    std::weak_ptr<IDisposer> _parent;
};

}  // namespace qf
