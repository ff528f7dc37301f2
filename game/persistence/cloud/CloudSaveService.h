#pragma once

#include <memory>
#include <optional>
#include <tuple>

#include "engine/services/IRealtimeDatabase.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/logging/ILogger.h"
#include "game/persistence/cloud/ICloudSaveService.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/persistence/signin/IAuthenticationService.h"
#include "game/startup/backend/IFirebaseService.h"

namespace qf {

// The only code that touches the realtime database. Records live under "cloudSave" (development
// builds: "dev-cloudSave") / user id / "Savegame", backups under user id / "Backups".
//
// A record it cannot read is pushed raw to the backups before the call returns, so whatever
// overwrites it next loses nothing; when that backup fails the read faults instead. Only the
// newest MaxBackups backups are kept. Savegame texts never go to the log, only their sizes.
class CloudSaveService : public ICloudSaveService, public std::enable_shared_from_this<CloudSaveService> {
  public:
    using Interfaces = std::tuple<ICloudSaveService>;

    static constexpr size_t MaxBackups = 10;

    CloudSaveService(std::shared_ptr<IAuthenticationService> authenticationService,
                     std::shared_ptr<ISavegameService> savegameService, std::shared_ptr<ILogger> logger,
                     std::shared_ptr<IFirebaseService> firebaseService,
                     std::shared_ptr<IEnvironmentProvider> environmentProvider);

    engine::task::Task<bool> UpdateCloudSave() override;
    engine::task::Task<std::optional<std::string>> RetrieveCloudSaveJson(
        engine::task::CancellationToken cancellation) override;
    engine::task::Task<std::optional<CloudSaveMetadataDto>> RetrieveCloudSaveMetadata(
        engine::task::CancellationToken cancellation) override;
    engine::task::Task<bool> BackUpToCloudSave(std::string text) override;

  private:
    // The signed-in user's node; none when signed out, without a database, or for a user id that
    // is not a database key (it would address another node).
    std::optional<engine::services::DatabaseReference> UserNode();
    engine::task::Task<std::string> ReadRaw(engine::services::DatabaseReference node,
                                            engine::task::CancellationToken cancellation);
    engine::task::Task<> BackUpUnreadableRecord(engine::services::DatabaseReference user);
    engine::task::Task<bool> PushBackup(engine::services::DatabaseReference user, std::string text);
    // True when the write completed; else logs `failure` with how it ended.
    engine::task::Task<bool> Completed(engine::task::Task<> write, const char* failure);
    engine::task::Task<> PruneBackups(engine::services::DatabaseReference user);

    std::shared_ptr<IAuthenticationService> _authenticationService;
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<ILogger> _logger;
    std::optional<engine::services::DatabaseReference> _root;
};

}  // namespace qf
