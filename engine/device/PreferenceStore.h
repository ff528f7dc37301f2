#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine::device {

// The device's key-value store: each key holds one int, float or string. Reading a key as a kind
// it does not hold gives the caller's default. Setters change memory only; Save() writes the file
// "preferences.json" in the data folder, atomically.
class PreferenceStore {
  public:
    static constexpr const char* FileName = "preferences.json";

    // Loads dataFolder/preferences.json. A damaged file is reported on the Console, moved aside
    // to "preferences.json.corrupt-<UTC yyyyMMddTHHmmssZ>" and the store starts empty.
    explicit PreferenceStore(const std::filesystem::path& dataFolder);

    // The game's store, on DataFolder::Path() unless ConfigureInstance chose another folder.
    static PreferenceStore& Instance();
    // Points the game's store at a folder and loads it; the object stays the same.
    static void ConfigureInstance(const std::filesystem::path& dataFolder);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes; true when the file is current. A failure is logged and the
    // changes stay pending for the next call.
    bool Save();

    std::filesystem::path FilePath() const;

  private:
    struct Deferred {};
    explicit PreferenceStore(Deferred) {}
    static PreferenceStore& Shared();

    using Value = std::variant<int, float, std::string>;

    void Open(const std::filesystem::path& dataFolder);
    void LoadLocked();

    mutable std::mutex _mutex;
    std::filesystem::path _folder;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    bool _opened = false;
};

}  // namespace engine::device
