/*
 * Keeps the language tables, picks the current one and looks up texts in it with a fallback to
 * English. Tables come in through AddTable, directly or from LoadFolder, and may change the
 * current language until SetCurrentLanguage fixes it. Each change of language passes through
 * Switch, which notifies subscribers.
 */
#include "engine/localization/LocalizationManager.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/device/Console.h"

namespace engine::localization {

LocalizationManager& LocalizationManager::Shared() {
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static auto* shared = new LocalizationManager();
    return *shared;
}

void LocalizationManager::AddTable(LocalizationTable table) {
    // Copied because the table is moved from before the code is last used.
    const std::string code = table.Code();
    auto it = std::find_if(_tables.begin(), _tables.end(),
                           [&code](const auto& known) { return known.Code() == code; });
    if (it != _tables.end()) {
        *it = std::move(table);
    } else if (code == EnglishCode) {
        _tables.insert(_tables.begin(), std::move(table));
    } else {
        _tables.push_back(std::move(table));
    }
    // Adding "de", "fr", then "en" makes "de" current, keeps it, then switches to "en". After an
    // explicit choice, no added table changes the language.
    if (!_languageChosen && (_currentCode.empty() || code == EnglishCode)) Switch(code);
}

void LocalizationManager::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw std::runtime_error(folder.string() + ": not a folder of localization tables");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes it predictable which table becomes
    // current first and which of two with the same code wins.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) AddTable(LocalizationTable::Load(file));
}

std::vector<std::string> LocalizationManager::LanguageCodes() const {
    std::vector<std::string> codes;
    for (const auto& table : _tables) codes.push_back(table.Code());
    return codes;
}

bool LocalizationManager::SetCurrentLanguage(std::string_view code) {
    if (!HasLanguage(code)) return false;
    // Set even if the language is already current, so a table added later cannot replace the
    // choice.
    _languageChosen = true;
    Switch(code);
    return true;
}

void LocalizationManager::Switch(std::string_view code) {
    if (_currentCode == code) return;
    // Updated before notifying, so subscribers that fetch translations already get the new
    // language.
    _currentCode = std::string(code);
    _languageChanged->OnNext(_currentCode);
}

std::string LocalizationManager::GetTranslation(std::string_view key) {
    if (const auto* current = FindTable(_currentCode)) {
        // An empty text counts as found and is returned as it is.
        if (const auto* text = current->Find(key)) return *text;
    }
    if (_currentCode != EnglishCode) {
        if (const auto* english = FindTable(EnglishCode)) {
            if (const auto* text = english->Find(key)) {
                ReportOnce(_currentCode, key,
                           "has no text in \"" + _currentCode + "\"; showing the English text");
                return *text;
            }
        }
    }
    // Filed without a language, so the key is reported once however often the language changes.
    ReportOnce({}, key, "has no text");
    return std::string(key);
}

const LocalizationTable* LocalizationManager::FindTable(std::string_view code) const {
    auto it = std::find_if(_tables.begin(), _tables.end(),
                           [code](const auto& table) { return table.Code() == code; });
    // Points into the vector, so it is valid only until a table is added.
    return it == _tables.end() ? nullptr : &*it;
}

void LocalizationManager::ReportOnce(std::string_view code, std::string_view key, std::string_view message) {
    // The insertion fails for a pair already reported, which ends the call before the warning.
    if (!_reported.emplace(std::string(code), std::string(key)).second) return;
    device::Console::Warning("Localization: term \"" + std::string(key) + "\" " + std::string(message));
}

}  // namespace engine::localization
