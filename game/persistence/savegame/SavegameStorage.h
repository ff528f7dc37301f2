#pragma once

#include <filesystem>

#include "engine/time/DateTimeOffset.h"
#include "game/persistence/savegame/ISavegameStorage.h"

namespace qf {

// UTF-8 text without a byte-order mark, written through a temporary file, flush and rename.
class SavegameStorage : public ISavegameStorage {
  public:
    explicit SavegameStorage(std::filesystem::path path);

    const std::filesystem::path& Path() const override { return _path; }
    bool SavegameExists() const override;
    bool Save(std::string_view text, std::string* error = nullptr) override;
    std::optional<std::string> Load() const override;
    std::optional<std::filesystem::path> SetAside(std::string_view reason,
                                                  std::string* error = nullptr) override;

    // "20240131T080509Z".
    static std::string FileStamp(const engine::time::DateTimeOffset& utcNow);

  private:
    std::filesystem::path _path;
};

}  // namespace qf
