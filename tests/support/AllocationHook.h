#pragma once

// Counts heap allocations through the sanitizer's allocation hook, which sees malloc and operator
// new alike, so the dev build checks steady frames on every run. Other builds have no hook.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime has it; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace test_support {

namespace detail {
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationCount{0};

#if defined(__SANITIZE_ADDRESS__)
inline void CountAllocation(const volatile void*, std::size_t) {
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationCount.fetch_add(1, std::memory_order_relaxed);
}
inline void IgnoreFree(const volatile void*) {}
#endif
}  // namespace detail

// False when this build cannot count: the test should skip.
inline bool InstallAllocationHook() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(detail::CountAllocation, detail::IgnoreFree) != 0;
    return installed;
#else
    return false;
#endif
}

inline void StartCountingAllocations() {
    detail::allocationCount = 0;
    detail::countingAllocations = true;
}

// How many allocations happened since the start.
inline long StopCountingAllocations() {
    detail::countingAllocations = false;
    return detail::allocationCount.load();
}

}  // namespace test_support
