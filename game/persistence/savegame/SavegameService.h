#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/di/Factory.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/persistence/savegame/ISavegameJsonConverter.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/persistence/savegame/ISavegameStorage.h"
#include "game/persistence/savegame/migrations/ISavegameMigrator.h"

namespace qf {

// Owns the live savegame. Loads the main file, else the backup, else makes a new game; every
// save writes the same text to both files.
//
// Nothing here destroys a savegame: a file that cannot be read, parsed, migrated or mapped is
// renamed to "<name>.corrupt-<UTC stamp>" before anything can overwrite it, and a file from a
// newer layout than ours is renamed to "<name>.newer-<UTC stamp>" just before our first write
// replaces it. A loaded document that lacks a record, a map or the coins entry gets the new-game
// value for it, with a warning.
class SavegameService : public ISavegameService, public engine::rx::IDisposable {
  public:
    using Interfaces = std::tuple<ISavegameService, engine::rx::IDisposable>;
    using Fallback = std::function<std::shared_ptr<qf::Savegame>()>;

    static constexpr std::string_view CorruptReason = "corrupt";
    static constexpr std::string_view NewerReason = "newer";

    // Loads at once, from the files in the persistent data folder.
    SavegameService(std::shared_ptr<ISavegameJsonConverter> converter,
                    std::shared_ptr<engine::di::IFactory<qf::Savegame>> savegameFactory,
                    std::shared_ptr<ISavegameMigrator> migrator,
                    std::shared_ptr<IPreferencesManager> preferencesManager, std::shared_ptr<ILogger> logger);
    ~SavegameService() override;

    std::shared_ptr<qf::Savegame> Savegame() const override { return _savegame; }
    engine::rx::Observable<engine::rx::Unit> OnBeforeSave() const override { return _onBeforeSave; }
    void Save() override;
    // True once the document is live and written to the main file, then to the backup. On false
    // the live savegame, the "UserInfo.Id" preference and both files are as they were.
    bool Overwrite(const std::string& text) override;
    std::string GetSavegameJsonString() const override;
    std::shared_ptr<qf::Savegame> Load(const std::string& text, const Fallback& fallback) override;

    // Saves once more when the root context ends.
    void Dispose() override;

  private:
    struct Slot {
        std::unique_ptr<ISavegameStorage> storage;
        // Why the file must be moved aside before it is next written; empty when it need not be.
        std::string pendingAside;
    };

    std::shared_ptr<qf::Savegame> LoadFromStorage(Slot& slot, const Fallback& fallback);
    // Null when the text is not a savegame; the reason is logged.
    std::shared_ptr<qf::Savegame> TryLoad(std::string_view text, std::string_view source);
    void FillMissing(nlohmann::ordered_json& document);
    void FillMissingCoins(qf::Savegame& savegame);
    void SetAside(Slot& slot);
    bool Write(Slot& slot, std::string_view text);

    std::shared_ptr<ISavegameJsonConverter> _converter;
    std::shared_ptr<engine::di::IFactory<qf::Savegame>> _savegameFactory;
    std::shared_ptr<ISavegameMigrator> _migrator;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<ILogger> _logger;
    Slot _main;
    Slot _backup;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _onBeforeSave;
    std::shared_ptr<qf::Savegame> _savegame;
};

}  // namespace qf
