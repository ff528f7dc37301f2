/*
 * Moves the savegame between the running game, the clipboard and the cloud. Both ways of loading
 * meet in ReplaceSavegame, which holds the scene switch check and the reload, so a new source
 * should go through it too. Cloud work runs as tasks that the buttons start and do not wait for.
 */
#include "game/debug/cheats/SavegameCheatContainer.h"

#include <stdexcept>
#include <utility>

#include "engine/device/Clipboard.h"

namespace qf {

SavegameCheatContainer::SavegameCheatContainer(
    std::shared_ptr<ISavegameService> savegameService,
    std::shared_ptr<ISceneManagementService> sceneManagementService,
    std::shared_ptr<ICloudSaveService> cloudSaveService, std::shared_ptr<ILogger> logger,
    std::shared_ptr<IDisposer> disposer)
    : _savegameService(std::move(savegameService)),
      _sceneManagementService(std::move(sceneManagementService)),
      _cloudSaveService(std::move(cloudSaveService)),
      _logger(logger->SetTag("SavegameCheatContainer")),
      _disposer(std::move(disposer)) {
    // Fails at construction rather than at the first press. The members are tested because the
    // parameters have been moved from by now.
    if (!_savegameService || !_sceneManagementService || !_cloudSaveService || !_disposer)
        throw std::invalid_argument("SavegameCheatContainer dependencies");
}

void SavegameCheatContainer::CopySavegameToClipboard() {
    engine::device::Clipboard::SetText(_savegameService->GetSavegameJsonString());
}

void SavegameCheatContainer::LoadSavegameFromClipboard() {
    ReplaceSavegame(engine::device::Clipboard::GetText(), "LoadSavegameFromClipboard");
}

// The button handler has no use for the task's result, so it lets go of it here.
void SavegameCheatContainer::CloudSaveStore() { _cloudSaveService->UpdateCloudSave().Forget(); }

void SavegameCheatContainer::CloudSaveLoad() { LoadFromCloud().Forget(); }

void SavegameCheatContainer::RetrieveCloudSaveMetadata() { ReadCloudMetadata().Forget(); }

void SavegameCheatContainer::BackUpSavegameToCloud() {
    _cloudSaveService->BackUpToCloudSave(_savegameService->GetSavegameJsonString()).Forget();
}

// The check sits here and not in the button handlers because a scene switch can begin while a
// cloud read is still pending. The option name only serves the log line.
void SavegameCheatContainer::ReplaceSavegame(const std::string& text, const char* option) {
    if (_sceneManagementService->IsSwitching()) {
        _logger->Error(std::string(option) + " refused: a scene switch is running");
        return;
    }
    // The scene reloads only after the overwrite reports success; if it returns false, the current
    // scene stays.
    if (_savegameService->Overwrite(text)) _sceneManagementService->ReloadSavegameScene();
}

engine::task::Task<> SavegameCheatContainer::LoadFromCloud() {
    // The disposer's token is passed along so that a pending read can be cancelled; the code after
    // the await still uses this container.
    auto read = _cloudSaveService->RetrieveCloudSaveJson(_disposer->CancellationToken());
    const std::optional<std::string> text = co_await read;
    // No cloud text and empty text are treated alike: the live savegame stays as it is and no line
    // is logged here.
    if (text && !text->empty()) ReplaceSavegame(*text, "CloudSaveLoad");
}

// The metadata is awaited but not used here; the option only triggers the read.
engine::task::Task<> SavegameCheatContainer::ReadCloudMetadata() {
    auto read = _cloudSaveService->RetrieveCloudSaveMetadata(_disposer->CancellationToken());
    co_await read;
}

void SavegameCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Method("CopySavegameToClipboard", [this] { CopySavegameToClipboard(); });
    members.Method("LoadSavegameFromClipboard", [this] { LoadSavegameFromClipboard(); });
    members.Method("CloudSaveStore", [this] { CloudSaveStore(); });
    members.Method("CloudSaveLoad", [this] { CloudSaveLoad(); });
    members.Method("RetrieveCloudSaveMetadata", [this] { RetrieveCloudSaveMetadata(); });
    members.Method("BackUpSavegameToCloud", [this] { BackUpSavegameToCloud(); });
}

}  // namespace qf
