#include "game/foundation/probes/RamUsageProvider.h"

#include <malloc.h>

#include <climits>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qf {

int RamUsageProvider::GetRamUsageMb() const {
    const double megabytes = static_cast<double>(AllocatedBytes()) * KByteToMbRatio;
    return megabytes >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(megabytes);
}

std::size_t RamUsageProvider::AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer owns the heap then, and malloc's own statistics stay at zero.
    return __sanitizer_get_current_allocated_bytes();
#else
    // Small blocks in the arenas plus the large ones malloc maps on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace qf
