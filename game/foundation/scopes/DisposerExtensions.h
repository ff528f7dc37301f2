#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/rx/Disposable.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// Registers and returns the disposable, so a subscription is made, tied to a scope and
// stored in one expression.
template <class T>
requires std::derived_from<T, engine::rx::IDisposable> std::shared_ptr<T> AddTo(std::shared_ptr<T> disposable,
                                                                                IDisposer& disposer) {
    disposer.Add(disposable);
    return disposable;
}

template <class T>
requires std::derived_from<T, engine::rx::IDisposable> std::shared_ptr<T> AddTo(
    std::shared_ptr<T> disposable, const std::shared_ptr<IDisposer>& disposer) {
    if (!disposer) throw std::invalid_argument("disposer");
    return AddTo(std::move(disposable), *disposer);
}

// Runs the callback once when the scope ends (or is cleared); at once if it has ended.
inline void OnDisposal(IDisposer& disposer, std::function<void()> onDisposalCallback) {
    disposer.Add(engine::rx::Disposable::Create(std::move(onDisposalCallback)));
}

inline void OnDisposal(const std::shared_ptr<IDisposer>& disposer, std::function<void()> onDisposalCallback) {
    if (!disposer) throw std::invalid_argument("disposer");
    OnDisposal(*disposer, std::move(onDisposalCallback));
}

// The same helpers under their family name.
namespace DisposerExtensions {
using qf::AddTo;
using qf::OnDisposal;
}  // namespace DisposerExtensions

}  // namespace qf
