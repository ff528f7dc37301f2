/*
 * Decides when the local savegame goes to the cloud and what happens when the two copies disagree.
 * Initialize ties Save to sign-in and scene switches; Save lets one pass through at a time, and
 * SyncPass either uploads, leaves the cloud alone or goes on to load the cloud copy. A copy that
 * loads becomes the pending conflict, which holds back further passes until one of the two resolve
 * methods clears it. Uploads that replace a differing copy wait for its backup to succeed.
 */
#include "game/persistence/cloud/CloudSaveModel.h"

#include "engine/task/OperationCanceledException.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameConstants.h"

namespace qf {

CloudSaveModel::CloudSaveModel(std::shared_ptr<ISavegameService> savegameService,
                               std::shared_ptr<ICloudSaveService> cloudSaveService,
                               std::shared_ptr<IAuthenticationService> authenticationService,
                               std::shared_ptr<ISceneManagementService> sceneManagementService,
                               std::shared_ptr<IRaycastBlockerService> raycastBlockerService,
                               std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer)
    : _savegameService(std::move(savegameService)),
      _cloudSaveService(std::move(cloudSaveService)),
      _authenticationService(std::move(authenticationService)),
      _sceneManagementService(std::move(sceneManagementService)),
      _raycastBlockerService(std::move(raycastBlockerService)),
      _logger(logger->SetTag("CloudSaveModel")),
      _disposer(std::move(disposer)) {}

void CloudSaveModel::Initialize() {
    std::weak_ptr<CloudSaveModel> weak = weak_from_this();
    _disposer->Add(_sceneSwitches);
    _disposer->Add(_authenticationService->IsAuthenticated()->Subscribe([weak](const bool& authenticated) {
        auto self = weak.lock();
        if (!self) return;
        if (!authenticated) {
            // Dropping the subscription at sign-out stops the passes at scene switches; the next
            // sign-in sets a new one.
            self->_sceneSwitches->SetDisposable(nullptr);
            return;
        }
        self->Save().Forget();
        self->_sceneSwitches->SetDisposable(
            self->_sceneManagementService->OnSceneSwitchStarted()->Subscribe([weak](const engine::rx::Unit&) {
                if (auto model = weak.lock()) model->Save().Forget();
            }));
    }));
}

// Only identity counts, not age: the same savegame id with another device id is a conflict, even
// if the local copy is newer.
bool CloudSaveModel::CheckForConflicts(const CloudSaveMetadataDto& metadata) const {
    const auto savegame = _savegameService->Savegame();
    return metadata.SavegameId != savegame->Id || metadata.DeviceId != savegame->Metadata->DeviceId;
}

// Rethrows the stored exception to sort it by type, so the pointer must not be null.
void CloudSaveModel::LogFailure(const std::exception_ptr& error, std::string_view what) const {
    try {
        std::rethrow_exception(error);
    } catch (const engine::task::OperationCanceledException&) {
        // The savegame context ended: nothing to report.
    } catch (const std::exception& exception) {
        _logger->Error(what, DescribeException(exception));
    }
}

engine::task::Task<> CloudSaveModel::Save() {
    // A call that arrives during a pass or a pending conflict is dropped, not queued; a later
    // scene switch tries again.
    if (_pendingConflict->Value() || _savingInProgress) co_return;
    // Keeps the model alive while the coroutine is suspended, since callers such as the scene
    // subscription hold it only weakly.
    auto self = shared_from_this();
    _savingInProgress = true;
    std::exception_ptr error;
    try {
        auto pass = SyncPass();
        co_await pass;
    } catch (...) {
        // The error is kept so that the flag is reset after a failure too; left set, it would make
        // every later Save return at once.
        error = std::current_exception();
    }
    _savingInProgress = false;
    if (error) LogFailure(error, "Cloud save sync failed");
}

engine::task::Task<> CloudSaveModel::SyncPass() {
    auto read = _cloudSaveService->RetrieveCloudSaveMetadata(_disposer->CancellationToken());
    const auto metadata = co_await read;
    // Tested before the conflict check, so a newer record is not overwritten even when both ids
    // match.
    if (metadata && metadata->SavegameVersion > SavegameConstants::SavegameVersion) {
        _logger->Warning("The cloud savegame was written by a newer version of the game; it stays as it is");
        co_return;
    }
    // No metadata means there is nothing to protect: the record is absent, or it was unreadable
    // and the service has backed it up. The result of the upload is not needed, as the service
    // logs a failed write.
    if (!metadata || !CheckForConflicts(*metadata)) {
        auto upload = _cloudSaveService->UpdateCloudSave();
        co_await upload;
        co_return;
    }
    auto conflict = RaiseConflictOrReplaceCorrupted();
    co_await conflict;
}

engine::task::Task<> CloudSaveModel::RaiseConflictOrReplaceCorrupted() {
    auto read = _cloudSaveService->RetrieveCloudSaveJson(_disposer->CancellationToken());
    const auto cloudText = co_await read;
    std::shared_ptr<Savegame> cloudSavegame;
    // The fallback given to Load yields a null savegame, which leads to the corrupted branch below
    // instead of a conflict.
    if (cloudText && !cloudText->empty())
        cloudSavegame = _savegameService->Load(*cloudText, [] { return std::shared_ptr<Savegame>(); });
    // The version is tested again on the savegame itself, because the metadata that SyncPass
    // tested is a separate part of the record.
    if (cloudSavegame && cloudSavegame->Version > SavegameConstants::SavegameVersion) {
        _logger->Warning("The cloud savegame was written by a newer version of the game; it stays as it is");
        co_return;
    }
    if (cloudSavegame) {
        // The raw text travels with the loaded savegame: the panel reads the date from the
        // savegame, while ResolveConflictWithCloud passes the text to Overwrite.
        _pendingConflict->Set(
            std::make_shared<const CloudSaveConflictData>(CloudSaveConflictData{*cloudText, cloudSavegame}));
        co_return;
    }

    const std::string text = cloudText.value_or("");
    _logger->Error("Cloud Savegame is corrupted", "Length: " + std::to_string(text.size()));
    // An unreadable record (none) went to the backups raw when it was read.
    bool backedUp = true;
    if (!text.empty()) {
        auto backup = _cloudSaveService->BackUpToCloudSave(text);
        backedUp = co_await backup;
    }
    // Without a backup the corrupted record stays in the cloud, and a later pass tries again.
    if (backedUp) {
        auto upload = _cloudSaveService->UpdateCloudSave();
        co_await upload;
    }
}

// The order matters. The local text is backed up before Overwrite replaces it, and the upload
// comes after, since it sends whatever savegame is current. If the backup fails, nothing is
// replaced and the conflict stays pending.
engine::task::Task<> CloudSaveModel::ResolveConflictWithCloud() {
    const auto conflict = _pendingConflict->Value();
    if (!conflict) co_return;
    auto self = shared_from_this();
    // Blocks input for the whole exchange. The catch below logs a failure instead of passing it
    // on, so the block is removed then as well.
    const int block = _raycastBlockerService->Block();
    try {
        auto backup = _cloudSaveService->BackUpToCloudSave(_savegameService->GetSavegameJsonString());
        if (co_await backup) {
            if (_savegameService->Overwrite(conflict->CloudSavegameJsonString)) {
                // The record now names this device, so the rebuilt context's first pass finds no conflict.
                auto upload = _cloudSaveService->UpdateCloudSave();
                co_await upload;
                _sceneManagementService->ReloadSavegameScene();
            }
            _pendingConflict->Set(nullptr);
        }
    } catch (...) {
        LogFailure(std::current_exception(), "Keeping the cloud savegame failed");
    }
    _raycastBlockerService->Remove(block);
}

engine::task::Task<> CloudSaveModel::ResolveConflictWithLocal() {
    if (!_pendingConflict->Value()) co_return;
    auto self = shared_from_this();
    const int block = _raycastBlockerService->Block();
    try {
        // What the cloud holds now, which another device may have replaced since the conflict.
        auto read = _cloudSaveService->RetrieveCloudSaveJson(_disposer->CancellationToken());
        const auto cloudText = co_await read;
        bool backedUp = true;
        // Empty text means there is no record to save. No value means the service could not read
        // the record and has already backed it up raw.
        if (cloudText && !cloudText->empty()) {
            auto backup = _cloudSaveService->BackUpToCloudSave(*cloudText);
            backedUp = co_await backup;
        }
        if (backedUp) {
            auto upload = _cloudSaveService->UpdateCloudSave();
            co_await upload;
            _pendingConflict->Set(nullptr);
        }
    } catch (...) {
        LogFailure(std::current_exception(), "Keeping the local savegame failed");
    }
    _raycastBlockerService->Remove(block);
}

}  // namespace qf
