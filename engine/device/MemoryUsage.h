#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::device {

// How much memory the process holds, for the analytics' memory probe.
class MemoryUsage {
  public:
    // Resident set size from /proc/self/statm; nullopt when the file cannot be read.
    static std::optional<std::uint64_t> ResidentBytes();

    // The resident pages (second field) of a statm text times the page size.
    static std::optional<std::uint64_t> ParseStatm(std::string_view text, std::uint64_t pageSize);
};

}  // namespace engine::device
