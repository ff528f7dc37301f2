#include "game/foundation/scopes/TransientDisposer.h"

#include <exception>
#include <stdexcept>

namespace qf {

TransientDisposer::TransientDisposer(const std::shared_ptr<IDisposer>& parent) : _parent(parent) {}

std::shared_ptr<ITransientDisposer> TransientDisposer::Create(const std::shared_ptr<IDisposer>& parent) {
    if (!parent) throw std::invalid_argument("parent");
    std::shared_ptr<TransientDisposer> scope(new TransientDisposer(parent));
    parent->Add(scope);
    return scope;
}

void TransientDisposer::Clear() { ClearMembers(); }

void TransientDisposer::Cancel() { CancelToken(); }

void TransientDisposer::Dispose() {
    if (IsDisposed()) return;
    std::exception_ptr error;
    try {
        Disposer::Dispose();
    } catch (...) {
        error = std::current_exception();
    }
    // During the parent's own disposal or clear the parent has already let go of us, so
    // Remove finds nothing; otherwise this drops the parent's reference.
    if (auto parent = std::dynamic_pointer_cast<Disposer>(_parent.lock())) {
        if (auto self = weak_from_this().lock()) parent->Remove(self);
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace qf
