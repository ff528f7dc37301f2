#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine::device {

// The platform ids the game asks about; the numbers follow the usual engine numbering so logs and
// analytics from different builds line up.
enum class Platform : int {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};

const char* ToString(Platform platform);

// Who and what this device and build are.
class DeviceInfo {
  public:
    static constexpr const char* DeviceIdFileName = "device_id";

    // Keeps the device id in dataFolder/device_id.
    explicit DeviceInfo(std::filesystem::path dataFolder);

    // The game's instance, on DataFolder::Path() unless ConfigureInstance chose another folder.
    static DeviceInfo& Instance();
    static void ConfigureInstance(const std::filesystem::path& dataFolder);

    // 32 lower-case hexadecimal digits, made once per data folder and read back on later runs;
    // a missing or damaged file gets a new id.
    std::string DeviceUniqueIdentifier();

    static Platform CurrentPlatform();
    // The desktop game is a device build, never the editor.
    static bool IsEditor() { return false; }
    // True when the engine was compiled with QF_DEVELOPMENT_BUILD.
    static bool IsDevelopmentBuild();

    static std::string_view ApplicationIdentifier() { return "com.quietfloors.game"; }
    static std::string_view ProductName() { return "Quiet Floors"; }
    static std::string_view CompanyName() { return "Quiet Floors"; }
    static std::string_view Version();
    // The machine's model as its firmware names it ("ThinkPad X1 Carbon"), else its architecture.
    static std::string DeviceModel();
    // "Linux 6.1.0-18-amd64 x86_64".
    static std::string OperatingSystem();

    static bool IsValidDeviceId(std::string_view id);

  private:
    struct Deferred {};
    explicit DeviceInfo(Deferred) {}
    static DeviceInfo& Shared();

    std::string LoadOrCreateLocked();

    std::mutex _mutex;
    std::optional<std::filesystem::path> _folder;
    std::optional<std::string> _id;
};

}  // namespace engine::device
