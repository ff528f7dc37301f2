#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::task {

namespace detail {

// Free lists of coroutine frame memory by size class, so that the tasks of a steady loop (a panel
// that opens and closes, a pooled effect that replays) reuse the frames of the ones that finished
// instead of asking the heap each time. Small and bounded: frames above kLargestPooled bytes, and
// frees beyond kBlocksPerClass per class, go straight to the heap.
//
// An instance is not thread-safe. The tasks use one per thread (AllocateFrame), so a frame freed
// on another thread than the one that made it simply joins that thread's lists: every block is
// plain heap memory of its class's size, whichever list it sits in.
class FrameCache {
  public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClassCount = 16;
    static constexpr std::size_t kLargestPooled = kClassBytes * kClassCount;
    static constexpr std::size_t kBlocksPerClass = 128;

    constexpr FrameCache() noexcept = default;

    void* Allocate(std::size_t size);
    void Deallocate(void* frame, std::size_t size) noexcept;
    // Gives every kept block back to the heap; from then on the cache passes everything through.
    void Close() noexcept;

    std::size_t CachedBlocks() const noexcept;
    bool IsClosed() const noexcept { return _closed; }

  private:
    struct Block {
        Block* next;
    };

    static std::size_t ClassOf(std::size_t size) noexcept { return (size - 1) / kClassBytes; }
    static std::size_t ClassSize(std::size_t sizeClass) noexcept { return (sizeClass + 1) * kClassBytes; }

    Block* _free[kClassCount] = {};
    std::uint8_t _count[kClassCount] = {};
    bool _closed = false;
};

// Frame memory for Task's promise. Under AddressSanitizer these go to the heap directly, so that a
// frame used after it was freed is still caught: a pooled block would look alive to it.
void* AllocateFrame(std::size_t size);
void DeallocateFrame(void* frame, std::size_t size) noexcept;

// True when AllocateFrame reuses frames (builds without AddressSanitizer).
bool FramesArePooled() noexcept;

// The same memory for the small shared states of tasks (completion sources, cancellation
// registrations), through std::allocate_shared: a steady loop that starts and ends requests reuses
// the blocks of the ones that ended.
template <class T>
struct FrameAllocator {
    using value_type = T;

    FrameAllocator() noexcept = default;
    template <class U>
    FrameAllocator(const FrameAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(AllocateFrame(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { DeallocateFrame(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const FrameAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace detail

}  // namespace engine::task
