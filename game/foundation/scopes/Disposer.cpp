/*
 * Keeps a scope's members and its cancellation token together, with a null composite marking
 * disposal. Dispose and ClearMembers both cancel first, then end the members, and hold back an
 * exception until their state is settled; only ClearMembers leaves a usable scope.
 */
#include "game/foundation/scopes/Disposer.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace qf {

namespace {

// Cancel callbacks belong to other flows; one that throws must not keep the scope alive.
std::exception_ptr CancelAndRelease(engine::task::CancellationTokenSource& source) {
    std::exception_ptr error;
    try {
        source.Cancel();
    } catch (...) {
        error = std::current_exception();
    }
    source.Dispose();
    return error;
}

}  // namespace

Disposer::Disposer() : _composite(std::make_unique<engine::rx::CompositeDisposable>()) {}

void Disposer::Add(engine::rx::DisposablePtr disposable) {
    if (!disposable) throw std::invalid_argument("disposable");
    if (_composite) {
        _composite->Add(std::move(disposable));
    } else {
        disposable->Dispose();
    }
}

engine::task::CancellationToken Disposer::CancellationToken() const { return _tokenSource.Token(); }

bool Disposer::IsDisposed() const { return _composite == nullptr; }

void Disposer::Dispose() {
    if (!_composite) return;
    std::exception_ptr error = CancelAndRelease(_tokenSource);
    try {
        _composite->Dispose();
    } catch (...) {
        // A cancel error wins: if both steps throw, the caller sees just the first.
        if (!error) error = std::current_exception();
    }
    // Done before the rethrow, so a failed disposal still counts as disposed and a second call
    // returns at once.
    _composite.reset();
    if (error) std::rethrow_exception(error);
}

bool Disposer::Remove(const engine::rx::DisposablePtr& disposable) {
    return _composite && _composite->Remove(disposable);
}

void Disposer::ClearMembers() {
    if (!_composite) return;
    std::exception_ptr error = CancelAndRelease(_tokenSource);
    try {
        _composite->Clear();
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    // The old source stays cancelled, so the next generation needs a fresh one, even when a member
    // threw.
    _tokenSource = engine::task::CancellationTokenSource();
    if (error) std::rethrow_exception(error);
}

void Disposer::CancelToken() {
    if (_composite) _tokenSource.Cancel();
}

}  // namespace qf
