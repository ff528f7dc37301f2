/*
 * Reads one language's terms from JSON and answers lookups by key. Load parses a file and hands
 * the document to FromJson, which checks every field before it builds the table, so a caller gets
 * either a complete table or an exception. Content errors go through Fail, which names the source
 * and the place in the document.
 */
#include "engine/localization/LocalizationTable.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace engine::localization {

namespace {

// For example, a number as a text gives "de.json: /terms/play: expected a string, got number".
[[noreturn]] void Fail(std::string_view source, std::string_view path, std::string_view problem) {
    // The same shape as the scene loader's content errors: "file: /json/pointer: problem".
    std::string where = path.empty() ? std::string() : std::string(path) + ": ";
    throw std::runtime_error(std::string(source) + ": " + where + std::string(problem));
}

// A key as one JSON pointer token (RFC 6901), so a key with a slash still names one place.
std::string EscapePointerToken(std::string_view key) {
    std::string token;
    // Going character by character keeps the tilde of an escape from being escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

std::string RequireString(const nlohmann::json& object, const char* field, std::string_view source) {
    const std::string path = std::string("/") + field;
    auto it = object.find(field);
    // A missing field and one of the wrong type get different messages, both with the field's
    // pointer.
    if (it == object.end()) Fail(source, path, "missing");
    if (!it->is_string()) Fail(source, path, std::string("expected a string, got ") + it->type_name());
    return it->get<std::string>();
}

}  // namespace

LocalizationTable::LocalizationTable(std::string code, std::string language,
                                     std::map<std::string, std::string, std::less<>> terms)
    : _code(std::move(code)), _language(std::move(language)), _terms(std::move(terms)) {}

LocalizationTable LocalizationTable::FromJson(const nlohmann::json& document, std::string_view sourceName) {
    if (!document.is_object())
        Fail(sourceName, "", std::string("expected an object, got ") + document.type_name());
    std::string code = RequireString(document, "code", sourceName);
    // The manager tells tables apart by this code, so it cannot be empty; the language name may
    // be.
    if (code.empty()) Fail(sourceName, "/code", "must not be empty");
    std::string language = RequireString(document, "language", sourceName);

    auto terms = document.find("terms");
    if (terms == document.end()) Fail(sourceName, "/terms", "missing");
    if (!terms->is_object())
        Fail(sourceName, "/terms", std::string("expected an object, got ") + terms->type_name());
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& [key, value] : terms->items()) {
        // Built before the checks so that either failure can name the exact term.
        const std::string path = "/terms/" + EscapePointerToken(key);
        if (key.empty()) Fail(sourceName, path, "a term key must not be empty");
        // One bad entry rejects the whole table instead of being skipped. Empty texts are
        // accepted.
        if (!value.is_string())
            Fail(sourceName, path, std::string("expected a string, got ") + value.type_name());
        texts.emplace(key, value.get<std::string>());
    }
    return LocalizationTable(std::move(code), std::move(language), std::move(texts));
}

LocalizationTable LocalizationTable::Load(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path.string() + ": cannot be read");
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& error) {
        // Rethrown as std::runtime_error, so an unreadable file, broken JSON and wrong content all
        // reach the caller as one type, starting with the path.
        throw std::runtime_error(path.string() + ": " + error.what());
    }
    return FromJson(document, path.string());
}

const std::string* LocalizationTable::Find(std::string_view key) const {
    // The map's transparent std::less<> compares the view directly, without building a std::string
    // for each lookup.
    auto it = _terms.find(key);
    // Null means the key is absent, while an empty text gives a valid pointer. The string belongs
    // to the table, so the pointer must not outlive it or its replacement.
    return it == _terms.end() ? nullptr : &it->second;
}

}  // namespace engine::localization
