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
    // A reader of an object inside a file; errors name `path` ("/_entries/2") before the member.
    ConfigReader(const nlohmann::json& document, std::string source, std::string path);

    // The file as a JSON object; ContentError otherwise.
    static nlohmann::json ReadFile(const std::filesystem::path& file, const std::string& source);

    std::string String(std::string_view member);
    bool Bool(std::string_view member);
    int Int(std::string_view member);
    // Any finite number; whole numbers too.
    float Float(std::string_view member);
    // A reader of an object member.
    ConfigReader Object(std::string_view member);
    // Readers of the objects of an array member, in order.
    std::vector<ConfigReader> Objects(std::string_view member);
    void Finish() const;

    const std::string& Source() const { return _source; }

  private:
    const nlohmann::json& Member(std::string_view member);
    [[noreturn]] void Fail(std::string_view member, const std::string& problem) const;

    const nlohmann::json& _document;
    std::string _source;
    std::string _path;
    std::set<std::string, std::less<>> _read;
};

}  // namespace qf
