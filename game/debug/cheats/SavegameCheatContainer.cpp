#include "game/debug/cheats/SavegameCheatContainer.h"

#include <utility>

#include "engine/device/Clipboard.h"

namespace qf {

SavegameCheatContainer::SavegameCheatContainer(
    std::shared_ptr<ISavegameService> savegameService,
    std::shared_ptr<ISceneManagementService> sceneManagementService, std::shared_ptr<ILogger> logger)
    : _savegameService(std::move(savegameService)),
      _sceneManagementService(std::move(sceneManagementService)),
      _logger(logger->SetTag("SavegameCheatContainer")) {}

void SavegameCheatContainer::CopySavegameToClipboard() {
    engine::device::Clipboard::SetText(_savegameService->GetSavegameJsonString());
}

void SavegameCheatContainer::LoadSavegameFromClipboard() {
    if (_sceneManagementService->IsSwitching()) {
        _logger->Error("LoadSavegameFromClipboard refused: a scene switch is running");
        return;
    }
    if (_savegameService->Overwrite(engine::device::Clipboard::GetText()))
        _sceneManagementService->ReloadSavegameScene();
}

void SavegameCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Method("CopySavegameToClipboard", [this] { CopySavegameToClipboard(); });
    members.Method("LoadSavegameFromClipboard", [this] { LoadSavegameFromClipboard(); });
}

}  // namespace qf
