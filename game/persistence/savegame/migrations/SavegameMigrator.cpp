/*
 * Brings a parsed savegame towards the current layout by running, lowest version first, the
 * migrations numbered above the version it was stored with. The stored version is checked before
 * anything changes, so a document without a usable one throws untouched. The steps all edit the
 * same document in place, so if one throws, the changes made up to then stay in it.
 */
#include "game/persistence/savegame/migrations/SavegameMigrator.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "game/persistence/json/JsonConvert.h"
#include "game/persistence/savegame/SavegameConstants.h"

namespace qf {

namespace {

int ReadVersion(const nlohmann::ordered_json& document) {
    if (!document.is_object()) {
        throw JsonReadError(std::string("a savegame must be a JSON object, found ") + document.type_name());
    }
    const auto it = document.find("Version");
    if (it == document.end()) throw JsonReadError("the savegame has no \"Version\"");
    if (it->is_number_integer()) {
        // The JSON library keeps signed and unsigned integers apart, so each is range-checked in
        // its own 64-bit type before narrowing. 3000000000 is above 2147483647 and falls through
        // to the throw instead of wrapping to a negative version; 1.0 is a float and ends there
        // too.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return it->get<int>();
            }
        } else {
            const auto version = it->get<std::int64_t>();
            if (version >= std::numeric_limits<int>::min() && version <= std::numeric_limits<int>::max()) {
                return static_cast<int>(version);
            }
        }
    }
    throw JsonReadError("the savegame's \"Version\" is not a 32-bit integer: " + it->dump());
}

}  // namespace

SavegameMigrator::SavegameMigrator(std::vector<std::shared_ptr<ISavegameMigration>> migrations,
                                   std::shared_ptr<ILogger> logger)
    : _migrations(std::move(migrations)), _logger(std::move(logger)) {
    if (!_logger) throw std::invalid_argument("logger");
    _logger->SetTag("SavegameMigrator");
}

void SavegameMigrator::Migrate(nlohmann::ordered_json& document) {
    const int storedVersion = ReadVersion(document);
    constexpr int currentVersion = SavegameConstants::SavegameVersion;
    if (storedVersion == currentVersion) return;

    std::vector<std::shared_ptr<ISavegameMigration>> applicable;
    for (const auto& migration : _migrations) {
        if (migration->Version() > storedVersion) applicable.push_back(migration);
    }
    // Migrations with equal versions keep the order in which they were passed in.
    std::stable_sort(applicable.begin(), applicable.end(),
                     [](const auto& a, const auto& b) { return a->Version() < b->Version(); });

    // Going from version 1 to 4 takes three steps, so two applicable migrations log an error and
    // still run. A stored version above the current one makes the difference negative, which logs
    // nothing. The subtraction is done in 64 bits because a very low stored version would overflow
    // an int.
    if (static_cast<std::int64_t>(applicable.size()) <
        static_cast<std::int64_t>(currentVersion) - static_cast<std::int64_t>(storedVersion)) {
        _logger->Error("Missing savegame migration", "Migrating from version " +
                                                         std::to_string(storedVersion) + " to version " +
                                                         std::to_string(currentVersion));
    }

    for (const auto& migration : applicable) {
        document["Version"] = migration->Version();
        migration->Migrate(document);
    }
}

}  // namespace qf
