#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::device {

// Whole-file reads and crash-safe whole-file writes for the savegame and the preferences.
class AtomicFile {
  public:
    // The bytes of a regular file; nullopt when it is missing, not a regular file or unreadable.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);

    // Writes a temporary file beside the target, flushes it to disk and renames it over the target,
    // so a crash at any point leaves either the old file or the new one, never a torn one. On
    // failure the old file is untouched, no temporary file is left, the reason goes to `error`
    // when given, and the result is false. Nothing is logged: the caller knows what the file is.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text,
                                   std::string* error = nullptr);

    // True for an existing regular file (or a link to one).
    static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine::device
