/*
 * Binds the two saved counters to reactive properties whose setters write back into the savegame
 * record.
 */
#include "game/economy/energy/EnergyPersistence.h"

#include <stdexcept>

#include "game/foundation/reactive/ReactivePropertyWrapper.h"

namespace qf {

EnergyPersistence::EnergyPersistence(std::shared_ptr<EnergySavegame> savegame)
    : _savegame(std::move(savegame)) {
    // Tests the member, because the parameter has already been moved from and is null here.
    if (!_savegame) throw std::invalid_argument("savegame");
    // The callbacks hold the record itself rather than this object, so a property that outlives
    // the persistence still writes to a live record.
    auto record = _savegame;
    _currentAmount = std::make_shared<ReactivePropertyWrapper<int>>(
        record->CurrentAmount, [record](const int& value) { record->CurrentAmount = value; });
    _adRefillsPerformed = std::make_shared<ReactivePropertyWrapper<int>>(
        record->AdRefillsPerformed, [record](const int& value) { record->AdRefillsPerformed = value; });
}

}  // namespace qf
