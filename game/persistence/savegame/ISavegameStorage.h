#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

// One savegame file.
class ISavegameStorage {
  public:
    virtual ~ISavegameStorage() = default;

    virtual const std::filesystem::path& Path() const = 0;
    virtual bool SavegameExists() const = 0;
    // Replaces the whole file; a crash at any moment leaves the old file or the new one. False,
    // with the reason in `error`, when the file could not be written.
    virtual bool Save(std::string_view text, std::string* error = nullptr) = 0;
    // The whole file; nullopt when it is missing or cannot be read.
    virtual std::optional<std::string> Load() const = 0;
    // Renames the file to "<name>.<reason>-<UTC yyyyMMddTHHmmssZ>" (with "-2", "-3"... when that
    // name is taken) so nothing overwrites it; the new path, or nullopt when it could not be moved.
    virtual std::optional<std::filesystem::path> SetAside(std::string_view reason,
                                                          std::string* error = nullptr) = 0;
};

}  // namespace qf
