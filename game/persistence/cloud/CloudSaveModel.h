#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/SerialDisposable.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/cloud/CloudSaveDto.h"
#include "game/persistence/cloud/ICloudSaveModel.h"
#include "game/persistence/cloud/ICloudSaveService.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/persistence/signin/IAuthenticationService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/blockers/IRaycastBlockerService.h"

namespace qf {

// While the player is signed in, one sync pass at sign-in and at the start of every scene
// switch: the local savegame is uploaded unless the cloud record belongs to another savegame or
// was written by another device; that record is then held as the pending conflict for the
// player to decide. Whichever copy loses is in the cloud backups first.
//
// A record written by a newer version of the game is neither uploaded over nor adopted. Keeping
// the cloud copy uploads it as this device's, so the next pass does not raise the same conflict.
class CloudSaveModel : public ICloudSaveModel,
                       public engine::di::IInitializable,
                       public std::enable_shared_from_this<CloudSaveModel> {
  public:
    using Interfaces = std::tuple<ICloudSaveModel, engine::di::IInitializable>;

    CloudSaveModel(std::shared_ptr<ISavegameService> savegameService,
                   std::shared_ptr<ICloudSaveService> cloudSaveService,
                   std::shared_ptr<IAuthenticationService> authenticationService,
                   std::shared_ptr<ISceneManagementService> sceneManagementService,
                   std::shared_ptr<IRaycastBlockerService> raycastBlockerService,
                   std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer);

    void Initialize() override;

    engine::rx::ReadOnlyReactiveProperty<CloudSaveConflict> PendingConflict() const override {
        return _pendingConflict;
    }
    engine::task::Task<> Save() override;
    engine::task::Task<> ResolveConflictWithCloud() override;
    engine::task::Task<> ResolveConflictWithLocal() override;

    bool SavingInProgress() const { return _savingInProgress; }

  private:
    bool CheckForConflicts(const CloudSaveMetadataDto& metadata) const;
    engine::task::Task<> SyncPass();
    engine::task::Task<> RaiseConflictOrReplaceCorrupted();
    void LogFailure(const std::exception_ptr& error, std::string_view what) const;

    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<ICloudSaveService> _cloudSaveService;
    std::shared_ptr<IAuthenticationService> _authenticationService;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
    std::shared_ptr<IRaycastBlockerService> _raycastBlockerService;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<engine::rx::ReactiveProperty<CloudSaveConflict>> _pendingConflict =
        std::make_shared<engine::rx::ReactiveProperty<CloudSaveConflict>>();
    std::shared_ptr<engine::rx::SerialDisposable> _sceneSwitches =
        std::make_shared<engine::rx::SerialDisposable>();
    bool _savingInProgress = false;
};

}  // namespace qf
