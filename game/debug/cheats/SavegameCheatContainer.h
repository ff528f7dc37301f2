#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "engine/task/Task.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/cloud/ICloudSaveService.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/ISceneManagementService.h"

namespace qf {

// "Savegame": the live savegame to and from the system clipboard and the player's cloud record.
//
// Replacing the savegame while a scene switch runs is refused with an error line: the switch
// saves and rebuilds on the document it started with. The clipboard's text is never logged; it
// may be a whole savegame.
class SavegameCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Savegame";
    using Inject =
        engine::di::Deps<ISavegameService, ISceneManagementService, ICloudSaveService, ILogger, IDisposer>;

    SavegameCheatContainer(std::shared_ptr<ISavegameService> savegameService,
                           std::shared_ptr<ISceneManagementService> sceneManagementService,
                           std::shared_ptr<ICloudSaveService> cloudSaveService,
                           std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer);

    std::string CategoryName() const override { return KCategoryName; }

    void CopySavegameToClipboard();
    void LoadSavegameFromClipboard();
    void CloudSaveStore();
    void CloudSaveLoad();
    void RetrieveCloudSaveMetadata();
    void BackUpSavegameToCloud();

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    // Replaces the live savegame with the text and goes back to the main screen; refused while a
    // scene switch runs.
    void ReplaceSavegame(const std::string& text, const char* option);
    engine::task::Task<> LoadFromCloud();
    engine::task::Task<> ReadCloudMetadata();

    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<ICloudSaveService> _cloudSaveService;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IDisposer> _disposer;
};

}  // namespace qf
