#include "engine/task/FrameCache.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_TASK_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_TASK_POOL_FRAMES 0
#endif
#endif
#ifndef ENGINE_TASK_POOL_FRAMES
#define ENGINE_TASK_POOL_FRAMES 1
#endif

namespace engine::task::detail {

namespace {

// clang leaves sized deallocation off unless asked for.
void ReleaseBlock(void* block, [[maybe_unused]] std::size_t size) noexcept {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);
#endif
}

}  // namespace

void* FrameCache::Allocate(std::size_t size) {
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    if (Block* block = _free[sizeClass]) {
        _free[sizeClass] = block->next;
        --_count[sizeClass];
        return block;
    }
    // Whole classes, so that any frame of the class can take this block later.
    return ::operator new(ClassSize(sizeClass));
}

void FrameCache::Deallocate(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargestPooled) {
        ReleaseBlock(frame, size);
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    if (_closed || _count[sizeClass] >= kBlocksPerClass) {
        ReleaseBlock(frame, ClassSize(sizeClass));
        return;
    }
    auto* block = static_cast<Block*>(frame);
    block->next = _free[sizeClass];
    _free[sizeClass] = block;
    ++_count[sizeClass];
}

void FrameCache::Close() noexcept {
    _closed = true;
    for (std::size_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        while (Block* block = _free[sizeClass]) {
            _free[sizeClass] = block->next;
            ReleaseBlock(block, ClassSize(sizeClass));
        }
        _count[sizeClass] = 0;
    }
}

std::size_t FrameCache::CachedBlocks() const noexcept {
    std::size_t blocks = 0;
    for (std::uint8_t count : _count) blocks += count;
    return blocks;
}

#if ENGINE_TASK_POOL_FRAMES

namespace {

// Trivially destructible, so it stays usable while the thread's other objects are destroyed: a
// frame freed by a static destructor after the closer ran goes back to the heap.
thread_local constinit FrameCache threadCache;

struct ThreadCacheCloser {
    ~ThreadCacheCloser() { threadCache.Close(); }
};
thread_local ThreadCacheCloser threadCacheCloser;
thread_local constinit bool closerArmed = false;

}  // namespace

void* AllocateFrame(std::size_t size) { return threadCache.Allocate(size); }

void DeallocateFrame(void* frame, std::size_t size) noexcept {
    if (!closerArmed && !threadCache.IsClosed()) {
        // Touching the closer constructs it, which schedules its destructor for thread exit.
        static_cast<void>(&threadCacheCloser);
        closerArmed = true;
    }
    threadCache.Deallocate(frame, size);
}

bool FramesArePooled() noexcept { return true; }

#else

void* AllocateFrame(std::size_t size) { return ::operator new(size); }

void DeallocateFrame(void* frame, std::size_t size) noexcept { ReleaseBlock(frame, size); }

bool FramesArePooled() noexcept { return false; }

#endif

}  // namespace engine::task::detail
