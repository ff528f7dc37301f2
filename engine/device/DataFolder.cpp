/*
 * Decides where the data and backend folders are, creates them on request and tests whether they
 * can be used. An override wins over the default, which comes from the environment, then the
 * password database, then the current folder. Overrides sit in one mutex-guarded state and are
 * made absolute when set, so a later change of working directory does not move them. The path
 * getters create the folder and log a failure, while the checks return the problem as text for the
 * caller to report.
 */
#include "engine/device/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"

namespace engine::device {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> dataOverride;
    std::optional<std::filesystem::path> backendOverride;
};

State& Shared() {
    // Built at first use, so it is ready even when called while other static objects are still
    // being initialised.
    static State state;
    return state;
}

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::filesystem::path HomeFromPasswordDatabase() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // The entry's strings point into the local buffer; the returned path copies the folder name
    // before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        IsSet(result->pw_dir))
        return result->pw_dir;
    return {};
}

std::filesystem::path Absolute(const std::filesystem::path& folder) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(folder, error);
    // If the current folder cannot be determined, the path is kept as given and just normalised.
    return (error ? folder : absolute).lexically_normal();
}

std::filesystem::path WithoutTrailingSeparator(std::filesystem::path folder) {
    // "/data/saves/" has an empty file name, so its parent "/data/saves" is taken; the root "/"
    // stays as it is.
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
        folder = folder.parent_path();
    return folder;
}

std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// The folders as set, not created.
std::filesystem::path ChosenDataPath() {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    // The argument of value_or is computed even with an override set, and while the lock is held,
    // so DefaultPath must not take this mutex.
    return state.dataOverride.value_or(DataFolder::DefaultPath());
}

// The inner block releases the mutex before ChosenDataPath locks it again; holding it across that
// call would deadlock, since std::mutex is not recursive.
std::filesystem::path ChosenBackendPath() {
    {
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        if (state.backendOverride) return *state.backendOverride;
    }
    return ChosenDataPath() / DataFolder::BackendFolderName;
}

}  // namespace

std::filesystem::path DataFolder::DefaultPathFor(const char* xdgDataHome, const char* home) {
    // A relative or empty value is passed over and the home folder is used instead.
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute())
        return WithoutTrailingSeparator(std::filesystem::path(xdgDataHome).lexically_normal()) / FolderName;
    std::filesystem::path homeFolder = IsSet(home) ? std::filesystem::path(home) : HomeFromPasswordDatabase();
    if (homeFolder.empty()) {
        std::error_code error;
        homeFolder = std::filesystem::current_path(error);
    }
    return WithoutTrailingSeparator(homeFolder.lexically_normal()) / ".local" / "share" / FolderName;
}

std::filesystem::path DataFolder::DefaultPath() {
    return DefaultPathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void DataFolder::SetOverride(std::optional<std::filesystem::path> folder) {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    // An empty optional removes the override and brings the default back.
    state.dataOverride = folder ? std::optional(WithoutTrailingSeparator(Absolute(*folder))) : std::nullopt;
}

void DataFolder::SetBackendOverride(std::optional<std::filesystem::path> folder) {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.backendOverride =
        folder ? std::optional(WithoutTrailingSeparator(Absolute(*folder))) : std::nullopt;
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = ChosenDataPath();
    // The result is not checked: the caller gets the path even when the folder could not be
    // created, and the console has the reason.
    EnsureExists(folder);
    return folder;
}

std::filesystem::path DataFolder::BackendPath() {
    std::filesystem::path folder = ChosenBackendPath();
    EnsureExists(folder);
    return folder;
}

bool DataFolder::EnsureExists(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    // Asks again after creating, so success means that a folder is really there.
    if (!error && std::filesystem::is_directory(folder, error)) return true;
    Console::Error("Cannot create the folder '" + folder.string() +
                   "': " + (error ? error.message() : std::string("a file is in the way")));
    return false;
}

// Proves the folder usable by creating, writing, syncing, closing and deleting a small file, since
// permissions alone would not reveal a full or read-only disk. Empty means usable. A missing
// folder is created and stays.
std::optional<std::string> DataFolder::CheckUsable(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    // A failed status query also counts as not existing here, so the attempt to create the folder
    // supplies the error text.
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) return "it exists but is not a folder";
    } else {
        std::filesystem::create_directories(folder, error);
        if (error) return "it cannot be created (" + error.message() + ")";
        if (!std::filesystem::is_directory(folder, error)) return "it cannot be created";
    }

    // Takes its name from the same pattern as real writes, so a file left by a killed check can be
    // recognised as a temporary of CheckFileName.
    std::string name = (folder / AtomicFile::TemporaryPattern(CheckFileName)).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return "no file can be written in it (" + ErrnoText(errno) + ")";
    std::optional<std::string> problem;
    constexpr std::string_view probe = "quiet-floors\n";
    if (::write(fd, probe.data(), probe.size()) != static_cast<ssize_t>(probe.size())) {
        problem = "no file can be written in it (" + ErrnoText(errno) + ")";
    } else if (::fsync(fd) != 0) {
        problem = "a file written in it cannot be synced to disk (" + ErrnoText(errno) + ")";
    }
    // Closing and deleting run even after a failed write or sync, so neither the descriptor nor
    // the file is left behind; the first problem found is the one reported.
    if (::close(fd) != 0 && !problem)
        problem = "a file written in it cannot be closed (" + ErrnoText(errno) + ")";
    if (::unlink(name.c_str()) != 0 && !problem) {
        problem = "a file written in it cannot be removed (" + ErrnoText(errno) + ")";
    }
    return problem;
}

// The data folder comes first because the backend folder lies inside it by default, so a fault
// there is reported under the data folder's name.
std::optional<std::string> DataFolder::CheckFolders() {
    const std::filesystem::path data = ChosenDataPath();
    if (auto problem = CheckUsable(data)) {
        return "The data folder '" + data.string() + "' cannot be used: " + *problem + ".";
    }
    const std::filesystem::path backend = ChosenBackendPath();
    if (auto problem = CheckUsable(backend)) {
        return "The backend folder '" + backend.string() + "' cannot be used: " + *problem + ".";
    }
    return std::nullopt;
}

}  // namespace engine::device
