#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // The mkstemp pattern of the temporary file a write of `fileName` makes: "." + fileName +
    // ".tmp-XXXXXX", the X's becoming six letters or digits.
    static std::string TemporaryPattern(std::string_view fileName);
    static bool IsTemporaryOf(std::string_view name, std::string_view fileName);

    // A write killed mid-way leaves its temporary file behind. Removes, from `folder` alone, the
    // regular files named as the temporary files of `fileNames`; every other entry stays. Returns
    // what was removed.
    static std::vector<std::filesystem::path> RemoveLeftoverTemporaries(
        const std::filesystem::path& folder, const std::vector<std::string>& fileNames);
};

}  // namespace engine::device
