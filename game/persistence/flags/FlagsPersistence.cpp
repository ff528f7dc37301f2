/*
 * Refuses a null savegame record at construction, so the accessors can dereference it unchecked.
 */
#include "game/persistence/flags/FlagsPersistence.h"

#include <stdexcept>

namespace qf {

FlagsPersistence::FlagsPersistence(std::shared_ptr<FlagsSavegame> savegame) : _savegame(std::move(savegame)) {
    if (!_savegame) throw std::invalid_argument("savegame");
}

}  // namespace qf
