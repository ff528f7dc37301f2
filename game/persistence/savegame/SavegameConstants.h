#pragma once

#include <string>

namespace qf {

struct SavegameConstants {
    static constexpr int SavegameVersion = 11;

    // The persistent data folder in use (it can be moved from the command line, so these are
    // read each time).
    static std::string SavegameFolderPath();
    static std::string SavegameFilePath();
    static std::string SavegameBackupPath();
};

}  // namespace qf
