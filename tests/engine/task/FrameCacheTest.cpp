/*
 * These tests pin down how freed coroutine frame blocks are kept and handed out again. The
 * fixture's cache is driven directly through Allocate and Deallocate, with CachedBlocks and
 * pointer identity showing whether a block was kept. Blocks are grouped by size class, each class
 * holds a bounded number, and closing empties the cache for good. The last test goes through real
 * tasks instead, so that a frame made on one thread is released on another.
 */
#include "engine/task/FrameCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "tests/engine/task/TaskTestSupport.h"

namespace engine::task {
namespace {

using detail::FrameCache;

// Each test owns a cache and closes it, so nothing it kept outlives the test.
class FrameCacheTest : public ::testing::Test {
  protected:
    ~FrameCacheTest() override { cache.Close(); }

    // Writes the whole size, so a block too small for its frame shows under AddressSanitizer.
    void* Take(std::size_t size) {
        void* block = cache.Allocate(size);
        std::memset(block, 0xA5, size);
        return block;
    }

    FrameCache cache;
};

struct ReuseCase {
    const char* name;
    std::size_t freed;
    std::size_t asked;
    bool reused;
};

// The rows probe class edges: 129 and 192 share a class, as do 193 and 250, while 192 and 193 fall
// on either side of an edge. A kept block must be large enough for its whole class, which is why
// one freed as 129 can serve 192.
const ReuseCase kReuseCases[] = {
    {"SameSize", 200, 200, true},
    {"SmallerInTheSameClass", 250, 193, true},
    {"LargerInTheSameClass", 129, 192, true},
    {"NextClassUp", 192, 193, false},
    {"ClassBelow", 193, 192, false},
    {"LargestPooled", FrameCache::kLargestPooled, FrameCache::kLargestPooled, true},
    {"AboveTheLargestIsNeverKept", FrameCache::kLargestPooled + 1, FrameCache::kLargestPooled + 1, false},
};

class FrameCacheReuseTest : public FrameCacheTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(FrameCacheReuseTest, AFreedBlockServesFramesOfItsClassOnly) {
    const ReuseCase& reuse = GetParam();
    void* freed = Take(reuse.freed);
    cache.Deallocate(freed, reuse.freed);
    // In the NextClassUp row the 192-byte block is still held by the cache at this point, so the
    // heap cannot hand out the same address for the 193-byte request.
    void* next = Take(reuse.asked);
    EXPECT_EQ(next == freed, reuse.reused);
    cache.Deallocate(next, reuse.asked);
}

INSTANTIATE_TEST_SUITE_P(Classes, FrameCacheReuseTest, ::testing::ValuesIn(kReuseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameCacheTest, KeepsABoundedNumberPerClassAndHandsOutTheNewestFirst) {
    std::vector<void*> blocks;
    // All blocks are taken before any is freed, so they are distinct, and the frees then run five
    // past the bound.
    for (std::size_t i = 0; i < FrameCache::kBlocksPerClass + 5; ++i) blocks.push_back(Take(100));
    for (void* block : blocks) cache.Deallocate(block, 100);
    EXPECT_EQ(cache.CachedBlocks(), FrameCache::kBlocksPerClass);

    // Frees run in index order and the last five find the class full, so the newest block kept is
    // the one at kBlocksPerClass - 1, not the last one freed.
    void* newest = blocks[FrameCache::kBlocksPerClass - 1];
    void* again = Take(100);
    EXPECT_EQ(again, newest);
    EXPECT_EQ(cache.CachedBlocks(), FrameCache::kBlocksPerClass - 1);
    cache.Deallocate(again, 100);
}

TEST_F(FrameCacheTest, ClosingGivesTheBlocksBackAndStopsKeepingNewOnes) {
    void* first = Take(64);
    void* second = Take(700);
    cache.Deallocate(first, 64);
    cache.Deallocate(second, 700);
    ASSERT_EQ(cache.CachedBlocks(), 2u);

    // Taken before Close so that it is still in use across it. It reuses the kept 64-byte block,
    // which leaves only the 700-byte one for Close to give back.
    void* late = Take(64);
    cache.Close();
    EXPECT_EQ(cache.CachedBlocks(), 0u);
    EXPECT_TRUE(cache.IsClosed());
    cache.Deallocate(late, 64);
    EXPECT_EQ(cache.CachedBlocks(), 0u) << "a frame freed after closing goes to the heap";
}

// A detached task whose body ends on another thread frees its frame there, into that thread's
// cache, which closes when the thread ends.
class FrameAcrossThreadsTest : public testing::TaskFixture {};

// The source is a copy in the frame, yet completing the caller's source resumes this body, so
// copies share one state. The int is held by reference and must outlive the frame.
Task<int> AddOne(TaskCompletionSource<int> source, int& seen) {
    const int value = co_await source.Task();
    seen = value + 1;
    co_return seen;
}

TEST_F(FrameAcrossThreadsTest, AFrameFreedOnAnotherThreadIsSafe) {
    for (int round = 0; round < 3; ++round) {
        TaskCompletionSource<int> source;
        int seen = 0;
        // The source is still pending, so the body suspends inside the call. Forget then gives up
        // the handle, and the frame is left to free itself when the body ends.
        AddOne(source, seen).Forget();
        std::thread finisher([&source] { source.TrySetResult(41); });
        // Joining before the read orders the other thread's write to seen before it, and also lets
        // that thread's cache close.
        finisher.join();
        EXPECT_EQ(seen, 42);
        // The main thread goes on making and freeing frames of the same size.
        TaskCompletionSource<int> here;
        // This frame stays owned by its handle until the round ends, so it is freed on the main
        // thread, unlike the forgotten one.
        auto local = AddOne(here, seen);
        here.TrySetResult(1);
        EXPECT_EQ(local.Result(), 2);
    }
}

}  // namespace
}  // namespace engine::task
