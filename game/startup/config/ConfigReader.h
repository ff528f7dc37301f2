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
    // A member that is an object, and each element of a member that is a list of objects, read
    // the same way; their errors name the path inside the file. Finish each.
    ConfigReader Object(std::string_view member);
    std::vector<ConfigReader> Objects(std::string_view member);
    void Finish() const;

    const std::string& Source() const { return _source; }
    // A ContentError naming the file, the member's path and the problem.
    [[noreturn]] void Fail(std::string_view member, const std::string& problem) const;

  private:
    ConfigReader(const nlohmann::json& document, std::string source, std::string path);
    const nlohmann::json& Member(std::string_view member);
    int WholeNumber(const nlohmann::json& value, std::string_view at) const;

    const nlohmann::json& _document;
    std::string _source;
    // Where this object lies in the file: "" for the file itself, "/_items/2" for a list element.
    std::string _path;
    std::set<std::string, std::less<>> _read;
};

}  // namespace qf
