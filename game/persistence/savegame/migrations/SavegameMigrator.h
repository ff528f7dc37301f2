#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "game/foundation/logging/ILogger.h"
#include "game/persistence/savegame/migrations/ISavegameMigration.h"
#include "game/persistence/savegame/migrations/ISavegameMigrator.h"

namespace qf {

// Runs the migrations above the stored version in ascending order. Missing steps are logged and
// skipped: the document is then mapped as it stands.
class SavegameMigrator : public ISavegameMigrator {
  public:
    using Interfaces = std::tuple<ISavegameMigrator>;

    SavegameMigrator(std::vector<std::shared_ptr<ISavegameMigration>> migrations,
                     std::shared_ptr<ILogger> logger);

    void Migrate(nlohmann::ordered_json& document) override;

  private:
    std::vector<std::shared_ptr<ISavegameMigration>> _migrations;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
