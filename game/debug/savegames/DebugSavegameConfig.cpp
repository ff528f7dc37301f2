/*
 * Loads the prepared savegames strictly: the document is checked from the outside in, and the
 * first thing out of place throws instead of yielding a partial list.
 */
#include "game/debug/savegames/DebugSavegameConfig.h"

#include "engine/scene/ContentError.h"
#include "game/startup/config/ConfigReader.h"

namespace qf {

std::shared_ptr<DebugSavegameConfig> DebugSavegameConfig::Load(const std::filesystem::path& file,
                                                               const std::string& source) {
    const nlohmann::json document = ConfigReader::ReadFile(file, source);
    // Unknown members are refused before the list is looked up, so a misspelt "_savegames" is
    // reported under the name it was written with, not as missing.
    for (const auto& [member, value] : document.items()) {
        if (member != "_savegames")
            throw engine::scene::ContentError(source, "/" + member, "is no member of this configuration");
    }
    auto list = document.find("_savegames");
    if (list == document.end()) throw engine::scene::ContentError(source, "/_savegames", "is missing");
    if (!list->is_array()) throw engine::scene::ContentError(source, "/_savegames", "must be a list");
    std::vector<DebugSavegameData> savegames;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The index goes into the source text, so the reader of the second entry has a source
        // ending in /_savegames/1.
        ConfigReader entry((*list)[i], source + " /_savegames/" + std::to_string(i));
        std::string name = entry.String("_name");
        std::string savegame = entry.String("_savegame");
        entry.Finish();
        savegames.emplace_back(std::move(name), std::move(savegame));
    }
    return std::make_shared<DebugSavegameConfig>(std::move(savegames));
}

}  // namespace qf
