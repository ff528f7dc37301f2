#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

// Keys and tokens never go into git: committed configuration holds placeholders such as
// "${ADJUST_APP_TOKEN}", and the real values come from a local JSON object of name -> text,
// "content/config/secrets.local.json", which git ignores. Without that file the placeholders stay,
// and the local stand-ins accept them.
class LocalSecrets {
  public:
    static constexpr const char* FileName = "secrets.local.json";

    LocalSecrets() = default;
    explicit LocalSecrets(std::map<std::string, std::string, std::less<>> values)
        : _values(std::move(values)) {}

    // A missing file gives no secrets; a damaged one, or a value that is not text, is reported on the
    // Console and left out.
    static LocalSecrets Load(const std::filesystem::path& file);

    // The secrets the game's configuration resolves against; none until configured at start.
    static const LocalSecrets& Instance();
    static void ConfigureInstance(const std::filesystem::path& file);
    static void SetInstance(LocalSecrets secrets);

    // "${NAME}" -> "NAME"; nullopt for anything that is not a whole placeholder.
    static std::optional<std::string> PlaceholderName(std::string_view value);

    std::optional<std::string> Get(std::string_view name) const;
    // The secret for a whole placeholder when it is known; any other value unchanged.
    std::string Resolve(std::string_view value) const;

  private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace engine::services
