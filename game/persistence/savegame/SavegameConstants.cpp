/*
 * Builds the paths of the main savegame file and its backup, which sit side by side directly in
 * the data folder.
 */
#include "game/persistence/savegame/SavegameConstants.h"

#include "engine/device/DataFolder.h"

namespace qf {

std::string SavegameConstants::SavegameFolderPath() { return engine::device::DataFolder::Path().string(); }

std::string SavegameConstants::SavegameFilePath() { return SavegameFolderPath() + "/savegame.json"; }

std::string SavegameConstants::SavegameBackupPath() { return SavegameFolderPath() + "/savegame_backup.json"; }

}  // namespace qf
