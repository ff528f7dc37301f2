/*
 * Reads the process's resident memory from the kernel's statm line and turns pages into bytes,
 * with the parsing split out so it can be fed text directly.
 */
#include "engine/device/MemoryUsage.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>

#include "engine/device/Console.h"

namespace engine::device {

// "1000 250 30" with 4096-byte pages gives 250 * 4096 = 1024000. Fewer than two numbers gives
// nullopt; whatever follows the second is ignored.
std::optional<std::uint64_t> MemoryUsage::ParseStatm(std::string_view text, std::uint64_t pageSize) {
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    std::uint64_t fields[2] = {};
    for (auto& field : fields) {
        while (cursor < end && *cursor == ' ') ++cursor;
        const auto [next, ec] = std::from_chars(cursor, end, field);
        if (ec != std::errc{}) return std::nullopt;
        cursor = next;
    }
    return fields[1] * pageSize;
}

std::optional<std::uint64_t> MemoryUsage::ResidentBytes() {
    // A fixed buffer and stdio: the probe runs during play and should not allocate.
    char buffer[256];
    std::size_t length = 0;
    if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
        length = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    // A failed open or an empty read leaves length at 0, which skips the parser and the unfilled
    // buffer.
    auto bytes = length > 0 && pageSize > 0
                     ? ParseStatm(std::string_view(buffer, length), static_cast<std::uint64_t>(pageSize))
                     : std::nullopt;
    if (!bytes) {
        // One error line per process, however often the probe fails.
        static bool logged = false;
        if (!logged) Console::Error("Cannot read the memory use from /proc/self/statm");
        logged = true;
    }
    return bytes;
}

}  // namespace engine::device
