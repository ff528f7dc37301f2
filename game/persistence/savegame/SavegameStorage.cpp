/*
 * Keeps one text file on disk and can move it out of the way under a new name. Reading, writing
 * and the existence check go straight to the atomic file helper, while setting aside renames the
 * file to a time-stamped name in the same folder. After a successful set-aside the original path
 * is free, so the next save does not replace the kept text.
 */
#include "game/persistence/savegame/SavegameStorage.h"

#include <cstdio>
#include <system_error>

#include "engine/device/AtomicFile.h"
#include "engine/time/DateTimeOffset.h"

namespace qf {

using engine::device::AtomicFile;

SavegameStorage::SavegameStorage(std::filesystem::path path) : _path(std::move(path)) {}

bool SavegameStorage::SavegameExists() const { return AtomicFile::Exists(_path); }

bool SavegameStorage::Save(std::string_view text, std::string* error) {
    return AtomicFile::WriteAllTextAtomic(_path, text, error);
}

std::optional<std::string> SavegameStorage::Load() const { return AtomicFile::ReadAllText(_path); }

std::optional<std::filesystem::path> SavegameStorage::SetAside(std::string_view reason, std::string* error) {
    // For "save.json", reason "corrupt" and 08:05:09 UTC on 31 January 2024 this gives
    // "save.json.corrupt-20240131T080509Z"; a second file in the same second gets "-2" at the end.
    const std::string stem =
        _path.string() + "." + std::string(reason) + "-" + FileStamp(engine::time::DateTimeOffset::UtcNow());
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::filesystem::path target = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        // The link itself is examined, not its target, so a dangling link counts as taken. So does
        // a name whose status cannot be read.
        std::error_code code;
        // A taken name would be overwritten by rename, and that file is someone's kept savegame.
        if (std::filesystem::symlink_status(target, code).type() != std::filesystem::file_type::not_found)
            continue;
        std::filesystem::rename(_path, target, code);
        // A failed rename ends the search at once, because only a taken name is a reason to try
        // the next one.
        if (!code) return target;
        if (error != nullptr) *error = "cannot rename '" + _path.string() + "': " + code.message();
        return std::nullopt;
    }
    if (error != nullptr) *error = "no free name to set '" + _path.string() + "' aside";
    return std::nullopt;
}

std::string SavegameStorage::FileStamp(const engine::time::DateTimeOffset& utcNow) {
    const auto utc = utcNow.ToUniversalTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.Year(), utc.Month(), utc.Day(),
                  utc.Hour(), utc.Minute(), utc.Second());
    return text;
}

}  // namespace qf
