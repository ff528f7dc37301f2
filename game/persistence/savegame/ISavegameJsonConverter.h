#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qf {

struct Savegame;

// The savegame's JSON text, both ways. Reading throws on anything that is not a savegame; the
// caller decides what a failure means.
class ISavegameJsonConverter {
  public:
    virtual ~ISavegameJsonConverter() = default;

    virtual std::string Serialize(const Savegame& savegame) const = 0;
    // Dates keep the offset they were written with.
    virtual std::shared_ptr<Savegame> Deserialize(std::string_view text) const = 0;

    // The object model of Serialize, before it becomes text.
    virtual nlohmann::ordered_json ToDocument(const Savegame& savegame) const = 0;
    // Maps a parsed and migrated document the way a loaded savegame reads: dates written with a
    // numeric offset come back at the device's local offset for that instant (same instant),
    // dates written with "Z" at offset zero.
    virtual std::shared_ptr<Savegame> FromLoadedDocument(const nlohmann::ordered_json& document) const = 0;
};

}  // namespace qf
