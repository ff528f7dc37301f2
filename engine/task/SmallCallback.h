/*
 * Erases the type of a callable behind a static table of three functions: invoke, move and
 * destroy. The constructor picks the table along with the place where the callable lives, and
 * later operations go through that table without knowing the type. A null table pointer marks the
 * empty state, which default construction, Reset and being moved from all leave behind.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/task/FrameCache.h"

namespace engine::task::detail {

// A move-only void() callable that keeps small callables (a pointer or two, a shared state) in
// place, and larger ones in the tasks' frame memory: registering a cancellation callback in a
// steady loop asks nothing of the heap.
class SmallCallback {
  public:
    static constexpr std::size_t kInlineBytes = 32;

    SmallCallback() noexcept = default;

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, SmallCallback> && std::is_invocable_v<std::decay_t<F>&>)
        SmallCallback(F&& callable) {  // NOLINT: converts like std::function
        using D = std::decay_t<F>;
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(callable));
            _ops = &kInlineOps<D>;
        } else {
            void* memory = AllocateFrame(sizeof(D));
            try {
                ::new (memory) D(std::forward<F>(callable));
            } catch (...) {
                // No destructor runs for an object whose constructor throws, so the block must be
                // given back here.
                DeallocateFrame(memory, sizeof(D));
                throw;
            }
            *reinterpret_cast<void**>(_storage) = memory;
            _ops = &kOutOfLineOps<D>;
        }
    }

    SmallCallback(SmallCallback&& other) noexcept { MoveFrom(other); }
    SmallCallback& operator=(SmallCallback&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    SmallCallback(const SmallCallback&) = delete;
    SmallCallback& operator=(const SmallCallback&) = delete;
    ~SmallCallback() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }
    // Requires a non-empty callback, since _ops is null otherwise; CancellationState tests for
    // that before calling.
    void operator()() { _ops->invoke(_storage); }

    void Reset() noexcept {
        // _ops is cleared first, so a callable whose destructor reaches back here finds it empty
        // and is not destroyed twice.
        if (const Ops* ops = std::exchange(_ops, nullptr)) ops->destroy(_storage);
    }

  private:
    struct Ops {
        void (*invoke)(void* storage);
        // Moves the callable from `from` into the empty `to` and leaves `from` empty.
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* storage) noexcept;
    };

    // Moving must not throw because MoveFrom is noexcept. A 16-byte closure with such a move stays
    // in place; a 40-byte one goes to AllocateFrame, and moving it then only copies the pointer.
    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= kInlineBytes &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static constexpr Ops kInlineOps{
        [](void* storage) { (*std::launder(static_cast<D*>(storage)))(); },
        [](void* from, void* to) noexcept {
            D* source = std::launder(static_cast<D*>(from));
            ::new (to) D(std::move(*source));
            source->~D();
        },
        [](void* storage) noexcept { std::launder(static_cast<D*>(storage))->~D(); }};

    template <class D>
    static constexpr Ops kOutOfLineOps{
        [](void* storage) { (**static_cast<D**>(storage))(); },
        [](void* from, void* to) noexcept { *static_cast<void**>(to) = *static_cast<void**>(from); },
        [](void* storage) noexcept {
            D* callable = *static_cast<D**>(storage);
            callable->~D();
            // The size must match the one given to AllocateFrame, as it selects the free list the
            // block joins.
            DeallocateFrame(callable, sizeof(D));
        }};

    // Expects this object to be empty, hence the Reset in move assignment. Emptying the other side
    // lets CancellationState::Cancel skip entries already taken by Remove.
    void MoveFrom(SmallCallback& other) noexcept {
        if (!other._ops) return;
        other._ops->move(other._storage, _storage);
        _ops = std::exchange(other._ops, nullptr);
    }

    // Holds the callable itself or a pointer to it, and is meaningful only while _ops is set.
    alignas(std::max_align_t) unsigned char _storage[kInlineBytes];
    const Ops* _ops = nullptr;
};

}  // namespace engine::task::detail
