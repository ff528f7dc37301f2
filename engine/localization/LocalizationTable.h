#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::localization {

// The texts of one language by term key, read from a content file:
//   { "code": "en", "language": "English", "terms": { "settings": "Settings", ... } }
class LocalizationTable {
  public:
    LocalizationTable(std::string code, std::string language,
                      std::map<std::string, std::string, std::less<>> terms);

    // Throws std::runtime_error naming the source, the JSON path and what is wrong.
    static LocalizationTable FromJson(const nlohmann::json& document, std::string_view sourceName);
    // As FromJson; an unreadable file or malformed JSON throws as well.
    static LocalizationTable Load(const std::filesystem::path& path);

    const std::string& Code() const { return _code; }
    const std::string& Language() const { return _language; }
    // Null when the table has no such term.
    const std::string* Find(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& Terms() const { return _terms; }

  private:
    std::string _code;
    std::string _language;
    std::map<std::string, std::string, std::less<>> _terms;
};

}  // namespace engine::localization
