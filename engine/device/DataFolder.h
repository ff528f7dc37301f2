#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::device {

// Where the game keeps what must survive a restart: the savegame, the preferences, the device id.
// Default $XDG_DATA_HOME/quiet-floors, else ~/.local/share/quiet-floors; the local backend lives
// in its "backend" sub-folder. Both can be moved from the command line (--data-dir, --backend-dir).
class DataFolder {
  public:
    static constexpr const char* FolderName = "quiet-floors";
    static constexpr const char* BackendFolderName = "backend";

    // The default for the given environment values (null or empty means unset). A relative
    // XDG_DATA_HOME is ignored, as the XDG rules say.
    static std::filesystem::path DefaultPathFor(const char* xdgDataHome, const char* home);
    // The default for this process's environment.
    static std::filesystem::path DefaultPath();

    static void SetOverride(std::optional<std::filesystem::path> folder);
    static void SetBackendOverride(std::optional<std::filesystem::path> folder);

    // The folder in use, created on first use; no trailing separator.
    static std::filesystem::path Path();
    static std::filesystem::path BackendPath();

    // Creates the folder and its parents; logs an error and returns false when it cannot.
    static bool EnsureExists(const std::filesystem::path& folder);

    // Whether the game can keep files in the folder: it exists or can be created, and a file can
    // be written in it, synced to disk and removed. Nullopt when it can; else why not. Logs
    // nothing.
    static std::optional<std::string> CheckUsable(const std::filesystem::path& folder);
    // CheckUsable of the data folder, then of the backend folder, as they are set: the error line
    // naming the first folder that cannot be used, or nullopt.
    static std::optional<std::string> CheckFolders();

    // The name of the file CheckUsable writes and removes: a temporary file of this name, so the
    // start-up's sweep of leftover temporaries finds one a crash left behind.
    static constexpr const char* CheckFileName = "write-check";
};

}  // namespace engine::device
