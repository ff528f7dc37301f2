#pragma once

#include <nlohmann/json.hpp>

namespace qf {

// Lifts a savegame document to one layout version, on the JSON object model, before it is mapped
// onto the records. The document is already marked with Version() when Migrate runs.
class ISavegameMigration {
  public:
    virtual ~ISavegameMigration() = default;

    virtual int Version() const = 0;
    virtual void Migrate(nlohmann::ordered_json& document) = 0;
};

}  // namespace qf
