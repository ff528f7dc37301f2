/*
 * Resolves the data folder from an override, the environment or the password database, in that
 * order, and creates it when it is asked for. The overrides sit behind one mutex and are made
 * absolute when set; the paths are worked out afresh on each call, so an override takes effect at
 * the next Path or BackendPath call. Without an override of its own, the backend folder follows
 * the data folder.
 */
#include "engine/device/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/device/Console.h"

namespace engine::device {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::filesystem::path> dataOverride;
    std::optional<std::filesystem::path> backendOverride;
};

State& Shared() {
    static State state;
    return state;
}

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::filesystem::path HomeFromPasswordDatabase() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        IsSet(result->pw_dir))
        return result->pw_dir;
    return {};
}

std::filesystem::path Absolute(const std::filesystem::path& folder) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(folder, error);
    return (error ? folder : absolute).lexically_normal();
}

// "/data/" has an empty filename and becomes "/data"; the root "/" is left alone, as it has no
// shorter form.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path folder) {
    if (!folder.has_filename() && folder.has_parent_path() && folder != folder.root_path())
        folder = folder.parent_path();
    return folder;
}

}  // namespace

// With "/x/" and any home the result is "/x/quiet-floors"; with "x" and "/home/u" it is
// "/home/u/.local/share/quiet-floors". Without a usable home value the password database is asked,
// then the current folder is used.
std::filesystem::path DataFolder::DefaultPathFor(const char* xdgDataHome, const char* home) {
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
    state.dataOverride = folder ? std::optional(WithoutTrailingSeparator(Absolute(*folder))) : std::nullopt;
}

void DataFolder::SetBackendOverride(std::optional<std::filesystem::path> folder) {
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    state.backendOverride =
        folder ? std::optional(WithoutTrailingSeparator(Absolute(*folder))) : std::nullopt;
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder;
    {
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        folder = state.dataOverride.value_or(DefaultPath());
    }
    EnsureExists(folder);
    return folder;
}

std::filesystem::path DataFolder::BackendPath() {
    std::optional<std::filesystem::path> folder;
    {
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        folder = state.backendOverride;
    }
    // Path locks the same non-recursive mutex, so this call has to come after the block above has
    // released it.
    if (!folder) folder = Path() / BackendFolderName;
    EnsureExists(*folder);
    return *folder;
}

bool DataFolder::EnsureExists(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    std::filesystem::create_directories(folder, error);
    // If creation failed, the test stops at !error and its reason is kept for the message.
    if (!error && std::filesystem::is_directory(folder, error)) return true;
    Console::Error("Cannot create the folder '" + folder.string() +
                   "': " + (error ? error.message() : std::string("a file is in the way")));
    return false;
}

}  // namespace engine::device
