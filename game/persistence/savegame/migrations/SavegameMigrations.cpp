/*
 * Binds nothing, so this installer adds no migrations to the container.
 */
#include "game/persistence/savegame/migrations/SavegameMigrations.h"

#include "engine/di/Container.h"

namespace qf {

void SavegameMigrations::InstallBindings(engine::di::Container&) {}

}  // namespace qf
