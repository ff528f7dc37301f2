/*
 * Rejects a null savegame record, then wraps its session number in a reactive property whose
 * callback writes the value it is given back to that record.
 */
#include "game/persistence/analytics/AnalyticsPersistence.h"

#include <stdexcept>

namespace qf {

AnalyticsPersistence::AnalyticsPersistence(std::shared_ptr<AnalyticsSavegame> savegame)
    : _savegame(std::move(savegame)) {
    if (!_savegame) throw std::invalid_argument("savegame");
    _sessionNumber = std::make_shared<ReactivePropertyWrapper<int>>(
        _savegame->LastSessionNumber,
        [record = _savegame](const int& value) { record->LastSessionNumber = value; });
}

}  // namespace qf
