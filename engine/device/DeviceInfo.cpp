#include "engine/device/DeviceInfo.h"

#include <sys/utsname.h>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"
#include "engine/device/SecureRandom.h"

namespace engine::device {

namespace {

std::string_view TrimTrailingWhitespace(std::string_view text) {
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

const char* ToString(Platform platform) {
    switch (platform) {
        case Platform::OSXEditor:
            return "OSXEditor";
        case Platform::OSXPlayer:
            return "OSXPlayer";
        case Platform::WindowsPlayer:
            return "WindowsPlayer";
        case Platform::WindowsEditor:
            return "WindowsEditor";
        case Platform::IPhonePlayer:
            return "IPhonePlayer";
        case Platform::Android:
            return "Android";
        case Platform::LinuxPlayer:
            return "LinuxPlayer";
        case Platform::LinuxEditor:
            return "LinuxEditor";
        case Platform::WebGLPlayer:
            return "WebGLPlayer";
    }
    // Reached only by a number cast to Platform that has no enumerator.
    return "Unknown";
}

DeviceInfo::DeviceInfo(std::filesystem::path dataFolder) : _folder(std::move(dataFolder)) {}

DeviceInfo& DeviceInfo::Shared() {
    static DeviceInfo instance{Deferred{}};
    return instance;
}

DeviceInfo& DeviceInfo::Instance() { return Shared(); }

void DeviceInfo::ConfigureInstance(const std::filesystem::path& dataFolder) {
    auto& instance = Shared();
    std::lock_guard lock(instance._mutex);
    instance._folder = dataFolder;
    // Dropping the cached id makes the next request read the new folder; ids already handed out do
    // not change.
    instance._id.reset();
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
    std::lock_guard lock(_mutex);
    // The id is cached even if it could not be stored, so later requests get the same one. The
    // mutex stays locked during file access and logging, so a console sink must not ask this
    // instance for the id.
    if (!_id) _id = LoadOrCreateLocked();
    return *_id;
}

std::string DeviceInfo::LoadOrCreateLocked() {
    if (!_folder) _folder = DataFolder::Path();
    const auto file = *_folder / DeviceIdFileName;
    if (const auto text = AtomicFile::ReadAllText(file)) {
        const auto stored = TrimTrailingWhitespace(*text);
        if (IsValidDeviceId(stored)) return std::string(stored);
        Console::Warning("Device id file '" + file.string() + "' is damaged; a new device id is made.");
    }
    std::string id = RandomHexString(16);
    std::string why;
    // If EnsureExists fails, it has logged the reason itself and why stays empty. The newline
    // added here is trimmed again on reading.
    if (!DataFolder::EnsureExists(*_folder) || !AtomicFile::WriteAllTextAtomic(file, id + "\n", &why)) {
        // Still usable for this run; the next run will make another one.
        Console::Error("Cannot store the device id in '" + file.string() + "'" +
                       (why.empty() ? "" : ": " + why));
    }
    return id;
}

Platform DeviceInfo::CurrentPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__)
    return Platform::OSXPlayer;
#elif defined(_WIN32)
    return Platform::WindowsPlayer;
#else
    return Platform::LinuxPlayer;
#endif
}

bool DeviceInfo::IsDevelopmentBuild() {
#if defined(QF_DEVELOPMENT_BUILD)
    return true;
#else
    return false;
#endif
}

std::string_view DeviceInfo::Version() {
#if defined(QF_VERSION)
    return QF_VERSION;
#else
    return "0.1.0";
#endif
}

std::string DeviceInfo::DeviceModel() {
    if (auto product = AtomicFile::ReadAllText("/sys/devices/virtual/dmi/id/product_name")) {
        const auto name = TrimTrailingWhitespace(*product);
        if (!name.empty()) return std::string(name);
    }
    utsname system{};
    if (::uname(&system) == 0) return system.machine;
    return "unknown";
}

std::string DeviceInfo::OperatingSystem() {
    utsname system{};
    if (::uname(&system) != 0) return "Linux";
    return std::string(system.sysname) + " " + system.release + " " + system.machine;
}

// Upper-case digits are refused, so a file edited to hold them counts as damaged and its id is
// replaced.
bool DeviceInfo::IsValidDeviceId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace engine::device
