#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qf {

// Reads the members of one configuration file, each at most once, and fails with the file, the
// member's path and what is wrong. Finish() refuses members nobody asked for, so a misspelt
// member is an error instead of a silent default.
class ConfigReader {
  public:
    ConfigReader(const nlohmann::json& document, std::string source);

    // The file as a JSON object; ContentError otherwise.
    static nlohmann::json ReadFile(const std::filesystem::path& file, const std::string& source);

    std::string String(std::string_view member);
    bool Bool(std::string_view member);
    int Int(std::string_view member);
    // Any finite number; whole numbers too.
    float Float(std::string_view member);
    std::vector<int> IntList(std::string_view member);
    // A member that is an object, read by a reader of its own; call its Finish too.
    ConfigReader Child(std::string_view member);
    void Finish() const;
    // For checks beyond the type: fails with the member's path like the readers do.
    [[noreturn]] void Reject(std::string_view member, const std::string& problem) const;

    const std::string& Source() const { return _source; }

  private:
    ConfigReader(const nlohmann::json& document, std::string source, std::string path);

    const nlohmann::json& Member(std::string_view member);
    int WholeNumber(const nlohmann::json& value, std::string_view at) const;
    [[noreturn]] void Fail(std::string_view member, const std::string& problem) const;

    const nlohmann::json& _document;
    std::string _source;
    // Where this reader's object sits in the file: "" for the file itself.
    std::string _path;
    std::set<std::string, std::less<>> _read;
};

}  // namespace qf
