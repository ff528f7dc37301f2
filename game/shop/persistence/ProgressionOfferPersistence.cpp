/*
 * Reads and writes the progression offers' records in the savegame section it is given. The
 * getters answer an unknown offer with a default and add nothing to the map, while both writers go
 * through Record, which creates the entry first.
 */
#include "game/shop/persistence/ProgressionOfferPersistence.h"

#include <stdexcept>

namespace qf {

ProgressionOfferPersistence::ProgressionOfferPersistence(std::shared_ptr<IapSavegame> savegame,
                                                         std::shared_ptr<ITimeProvider> timeProvider)
    : _savegame(std::move(savegame)), _timeProvider(std::move(timeProvider)) {
    if (!_savegame) throw std::invalid_argument("savegame");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
}

engine::time::DateTimeOffset ProgressionOfferPersistence::GetStartTime(int iapId) const {
    const auto found = _savegame->ProgressionOffers.find(iapId);
    return found == _savegame->ProgressionOffers.end() ? engine::time::DateTimeOffset::MinValue
                                                       : found->second.StartTime;
}

ProgressionOfferState ProgressionOfferPersistence::GetState(int iapId) const {
    const auto found = _savegame->ProgressionOffers.find(iapId);
    return found == _savegame->ProgressionOffers.end() ? ProgressionOfferState::Undiscovered
                                                       : found->second.State;
}

// Restarts unconditionally: a running or finished offer also gets a new start time and becomes
// InProgress, so callers that mind should ask GetState first.
void ProgressionOfferPersistence::StartFromNow(int iapId) {
    auto& record = Record(iapId);
    record.StartTime = _timeProvider->UtcNow();
    record.State = ProgressionOfferState::InProgress;
}

// Keeps the existing start time. An offer without a record gets one that starts now and is
// finished at once.
void ProgressionOfferPersistence::SetFinished(int iapId) {
    Record(iapId).State = ProgressionOfferState::Finished;
}

ProgressionOfferSavegame& ProgressionOfferPersistence::Record(int iapId) {
    auto found = _savegame->ProgressionOffers.find(iapId);
    if (found != _savegame->ProgressionOffers.end()) return found->second;
    ProgressionOfferSavegame record;
    record.State = ProgressionOfferState::Undiscovered;
    record.StartTime = _timeProvider->UtcNow();
    // The reference points into the savegame map, so what the writers assign lands in the saved
    // record and not in the local copy.
    return _savegame->ProgressionOffers.insert_or_assign(iapId, record).first->second;
}

}  // namespace qf
