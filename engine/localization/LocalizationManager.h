#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/localization/LocalizationTable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::localization {

// Term key → text in the current language. English is the language every key exists in: a key
// missing from the current language falls back to English, and one missing from English too comes
// back as the key itself, so a screen shows something readable. Each gap is reported once.
// Main thread only.
class LocalizationManager {
  public:
    static constexpr std::string_view EnglishCode = "en";

    // The game's manager.
    static LocalizationManager& Shared();

    // Replaces a table of the same language code. Until a language is chosen, English is current
    // once it is added, and the first table before that.
    void AddTable(LocalizationTable table);
    // Every *.json of the folder in name order. Throws std::runtime_error for a bad file; a
    // missing folder counts as a bad file too.
    void LoadFolder(const std::filesystem::path& folder);

    // English first, then the others in the order they were added.
    std::vector<std::string> LanguageCodes() const;
    bool HasLanguage(std::string_view code) const { return FindTable(code) != nullptr; }
    // "" before any table was added.
    const std::string& CurrentLanguageCode() const { return _currentCode; }
    // False, and nothing changes, for a language without a table.
    bool SetCurrentLanguage(std::string_view code);
    rx::Observable<std::string> OnLanguageChanged() const { return _languageChanged; }

    std::string GetTranslation(std::string_view key);

  private:
    const LocalizationTable* FindTable(std::string_view code) const;
    void Switch(std::string_view code);
    void ReportOnce(std::string_view code, std::string_view key, std::string_view message);

    std::vector<LocalizationTable> _tables;
    std::string _currentCode;
    bool _languageChosen = false;
    std::shared_ptr<rx::Subject<std::string>> _languageChanged = std::make_shared<rx::Subject<std::string>>();
    std::set<std::pair<std::string, std::string>> _reported;
};

}  // namespace engine::localization
