/*
 * Gives access to the two rate-us flags through an interface. It keeps no copy: reads and writes
 * go straight to the shared savegame record, so every holder of that record sees a change at once.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/persistence/flags/FlagsSavegame.h"
#include "game/persistence/flags/IFlagsPersistence.h"

namespace qf {

class FlagsPersistence : public IFlagsPersistence {
  public:
    using Interfaces = std::tuple<IFlagsPersistence>;

    explicit FlagsPersistence(std::shared_ptr<FlagsSavegame> savegame);

    bool RateUsTriggered() const override { return _savegame->RateUsTriggered; }
    void SetRateUsTriggered(bool value) override { _savegame->RateUsTriggered = value; }
    bool RateUsReviewTriggered() const override { return _savegame->RateUsReviewTriggered; }
    void SetRateUsReviewTriggered(bool value) override { _savegame->RateUsReviewTriggered = value; }

  private:
    std::shared_ptr<FlagsSavegame> _savegame;
};

}  // namespace qf
