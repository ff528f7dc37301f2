#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/logging/ILogger.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/ISceneManagementService.h"

namespace qf {

// "Savegame": the live savegame to and from the system clipboard.
//
// Replacing the savegame while a scene switch runs is refused with an error line: the switch
// saves and rebuilds on the document it started with. The clipboard's text is never logged; it
// may be a whole savegame.
class SavegameCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Savegame";
    using Inject = engine::di::Deps<ISavegameService, ISceneManagementService, ILogger>;

    SavegameCheatContainer(std::shared_ptr<ISavegameService> savegameService,
                           std::shared_ptr<ISceneManagementService> sceneManagementService,
                           std::shared_ptr<ILogger> logger);

    std::string CategoryName() const override { return KCategoryName; }

    void CopySavegameToClipboard();
    void LoadSavegameFromClipboard();

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
