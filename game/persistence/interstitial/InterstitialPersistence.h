/*
 * Forwards each getter and setter straight to one shared savegame record, so a change shows at
 * once to whoever else holds that record, and nothing is written to storage here.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "game/persistence/interstitial/IInterstitialPersistence.h"
#include "game/persistence/savegame/records/InterstitialSavegame.h"

namespace qf {

// Plain reads and writes of the current savegame's interstitial record.
class InterstitialPersistence : public IInterstitialPersistence {
  public:
    using Interfaces = std::tuple<IInterstitialPersistence>;

    explicit InterstitialPersistence(std::shared_ptr<InterstitialSavegame> savegame)
        : _savegame(std::move(savegame)) {
        // Checked once here because the accessors below dereference the record without testing it.
        if (!_savegame) throw std::invalid_argument("savegame");
    }

    int LastSessionNumber() const override { return _savegame->LastSessionNumber; }
    void SetLastSessionNumber(int value) override { _savegame->LastSessionNumber = value; }
    int SessionLevelStartCount() const override { return _savegame->SessionLevelStartCount; }
    void SetSessionLevelStartCount(int value) override { _savegame->SessionLevelStartCount = value; }
    // LastSessionNumber stays as it is; a caller that begins a new session sets it separately.
    void ResetInterstitials() override { _savegame->SessionLevelStartCount = 0; }

  private:
    std::shared_ptr<InterstitialSavegame> _savegame;
};

}  // namespace qf
