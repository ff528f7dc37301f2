/*
 * Turns one JSON object into checked values, with ContentError as the single way to report a
 * problem. ReadFile parses the text, a reader is built over the resulting document, and the typed
 * getters go through Member, which finds the value and records its name. Object and Objects make
 * further readers over nested parts, each with its own path and its own record of names. Finish
 * comes last, because it compares the record with what the object holds.
 */
#include "game/startup/config/ConfigReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/scene/ContentError.h"

namespace qf {

// Keeps a reference to the document and no copy, so the caller must keep the JSON alive and
// unchanged as long as this reader or one made from it is in use.
ConfigReader::ConfigReader(const nlohmann::json& document, std::string source)
    : _document(document), _source(std::move(source)) {
    if (!_document.is_object())
        throw engine::scene::ContentError(_source, "", "a configuration is a JSON object");
}

// For nested objects. The path goes into the error, so a list element that is no object is
// reported by its place.
ConfigReader::ConfigReader(const nlohmann::json& document, std::string source, std::string path)
    : _document(document), _source(std::move(source)), _path(std::move(path)) {
    if (!_document.is_object()) throw engine::scene::ContentError(_source, _path, "must be an object");
}

ConfigReader ConfigReader::Object(std::string_view member) {
    const auto& value = Member(member);
    if (!value.is_object()) Fail(member, "must be an object");
    // The path grows with each level: "b" read inside "/a" gives "/a/b". The new reader refers
    // into the same document.
    return ConfigReader(value, _source, _path + "/" + std::string(member));
}

std::vector<ConfigReader> ConfigReader::Objects(std::string_view member) {
    const auto& value = Member(member);
    if (!value.is_array()) Fail(member, "must be a list");
    std::vector<ConfigReader> readers;
    readers.reserve(value.size());
    // The constructor checks each element, so one element of another type fails the whole list. An
    // empty list gives no readers.
    for (std::size_t i = 0; i < value.size(); ++i)
        readers.push_back(
            ConfigReader(value[i], _source, _path + "/" + std::string(member) + "/" + std::to_string(i)));
    return readers;
}

nlohmann::json ConfigReader::ReadFile(const std::filesystem::path& file, const std::string& source) {
    std::ifstream stream(file);
    if (!stream) throw engine::scene::ContentError(source, "", "the file cannot be read");
    std::stringstream text;
    text << stream.rdbuf();
    // The last two arguments turn parse exceptions off and let the parser skip comments. Bad text
    // then comes back as a discarded value, which the next line turns into a ContentError naming
    // the source.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (document.is_discarded()) throw engine::scene::ContentError(source, "", "the file is no valid JSON");
    if (!document.is_object())
        throw engine::scene::ContentError(source, "", "a configuration is a JSON object");
    return document;
}

const nlohmann::json& ConfigReader::Member(std::string_view member) {
    auto found = _document.find(std::string(member));
    if (found == _document.end()) Fail(member, "is missing");
    // Recorded only once found; Finish accepts just the names in this set.
    _read.emplace(member);
    return *found;
}

std::string ConfigReader::String(std::string_view member) {
    const auto& value = Member(member);
    if (!value.is_string()) Fail(member, "must be text");
    return value.get<std::string>();
}

bool ConfigReader::Bool(std::string_view member) {
    const auto& value = Member(member);
    if (!value.is_boolean()) Fail(member, "must be true or false");
    return value.get<bool>();
}

int ConfigReader::WholeNumber(const nlohmann::json& value, std::string_view at) const {
    // Tests how the number was written, not its value: 3 passes, while 3.0 is stored as a
    // floating-point number and is refused.
    if (!value.is_number_integer()) Fail(at, "must be a whole number");
    const auto number = value.get<long long>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Fail(at, "is outside the 32-bit range");
    return static_cast<int>(number);
}

int ConfigReader::Int(std::string_view member) { return WholeNumber(Member(member), member); }

float ConfigReader::Float(std::string_view member) {
    const auto& value = Member(member);
    if (!value.is_number()) Fail(member, "must be a number");
    const auto number = value.get<double>();
    // Checked as a double before narrowing: 1e39 is finite there but above the largest float,
    // about 3.4e38, so it fails here.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Fail(member, "is outside the range of a float");
    return static_cast<float>(number);
}

std::vector<int> ConfigReader::IntList(std::string_view member) {
    const auto& value = Member(member);
    if (!value.is_array()) Fail(member, "must be a list of whole numbers");
    std::vector<int> numbers;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The index becomes part of the error path: in [4, 2.5] under "x", the second element
        // fails at "x/1".
        numbers.push_back(WholeNumber(value[i], std::string(member) + "/" + std::to_string(i)));
    }
    return numbers;
}

void ConfigReader::Finish() const {
    // Looks at this object's own names only and stops at the first one not read.
    for (const auto& [name, value] : _document.items()) {
        if (!_read.contains(name)) Fail(name, "is no member of this configuration");
    }
}

void ConfigReader::Fail(std::string_view member, const std::string& problem) const {
    throw engine::scene::ContentError(_source, _path + "/" + std::string(member), problem);
}

}  // namespace qf
