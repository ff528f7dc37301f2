#pragma once

// Replaces the global allocation functions, so include it from exactly one .cpp per program.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

// Every heap allocation of the process, so a benchmark can prove its steady state allocates nothing.
inline std::atomic<std::size_t> allocationCount{0};

namespace detail {

// Out of line, so the compiler cannot see malloc behind operator new and pair it with a mismatched free.
[[gnu::noinline]] inline void* CountedAllocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] inline void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a whole number of alignments, and at least one.
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] inline void Release(void* memory) noexcept { std::free(memory); }

}  // namespace detail

// Counts only what happens while it lives, so scope it around the timed loop and leave setup out.
class AllocationCounter {
  public:
    explicit AllocationCounter(benchmark::State& state, const char* name = "allocs/iter")
        : _state(state), _name(name), _start(allocationCount.load()) {}
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    ~AllocationCounter() {
        if (_recorded) return;
        _state.counters[_name] =
            benchmark::Counter(static_cast<double>(Counted()), benchmark::Counter::kAvgIterations);
    }

    // For a cost per unit of work other than the iteration (one coroutine resumption, say); the
    // count stops here and the destructor records nothing more.
    void RecordPer(double items) {
        _state.counters[_name] = benchmark::Counter(static_cast<double>(Counted()) / items);
        _recorded = true;
    }

  private:
    std::size_t Counted() const { return allocationCount.load() - _start; }

    benchmark::State& _state;
    const char* _name;
    std::size_t _start;
    bool _recorded = false;
};

}  // namespace bench

void* operator new(std::size_t size) { return bench::detail::CountedAllocate(size); }
void* operator new[](std::size_t size) { return bench::detail::CountedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::detail::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return bench::detail::CountedAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return bench::detail::CountedAllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return bench::detail::CountedAllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}

void operator delete(void* memory) noexcept { bench::detail::Release(memory); }
void operator delete[](void* memory) noexcept { bench::detail::Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { bench::detail::Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { bench::detail::Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { bench::detail::Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { bench::detail::Release(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { bench::detail::Release(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { bench::detail::Release(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { bench::detail::Release(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    bench::detail::Release(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::Release(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::Release(memory);
}
