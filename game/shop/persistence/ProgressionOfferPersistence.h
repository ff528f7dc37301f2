#pragma once

#include <memory>
#include <tuple>

#include "engine/time/DateTimeOffset.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/savegame/records/IapSavegame.h"

namespace qf {

class IProgressionOfferPersistence {
  public:
    virtual ~IProgressionOfferPersistence() = default;
    // The minimum date when the offer has no record.
    virtual engine::time::DateTimeOffset GetStartTime(int iapId) const = 0;
    // Undiscovered when the offer has no record.
    virtual ProgressionOfferState GetState(int iapId) const = 0;
    virtual void StartFromNow(int iapId) = 0;
    virtual void SetFinished(int iapId) = 0;
};

// The saved state and start of each progression offer, in the shop's savegame section.
class ProgressionOfferPersistence : public IProgressionOfferPersistence {
  public:
    using Interfaces = std::tuple<IProgressionOfferPersistence>;

    ProgressionOfferPersistence(std::shared_ptr<IapSavegame> savegame,
                                std::shared_ptr<ITimeProvider> timeProvider);

    engine::time::DateTimeOffset GetStartTime(int iapId) const override;
    ProgressionOfferState GetState(int iapId) const override;
    void StartFromNow(int iapId) override;
    void SetFinished(int iapId) override;

  private:
    ProgressionOfferSavegame& Record(int iapId);

    std::shared_ptr<IapSavegame> _savegame;
    std::shared_ptr<ITimeProvider> _timeProvider;
};

}  // namespace qf
