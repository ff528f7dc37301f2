#pragma once

#include <nlohmann/json.hpp>

namespace qf {

class ISavegameMigrator {
  public:
    virtual ~ISavegameMigrator() = default;

    // Brings the whole document to the current version in place; throws when it has no integer
    // "Version" or a migration fails.
    virtual void Migrate(nlohmann::ordered_json& document) = 0;
};

}  // namespace qf
