/*
 * Gives the energy models access to one shared savegame record. The times are read from and
 * written to the record directly, while the two counters go through reactive properties so that
 * changes can be observed. Writing to the record does not by itself put it on disk.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/economy/energy/IEnergyPersistence.h"
#include "game/persistence/savegame/records/EnergySavegame.h"

namespace qf {

class EnergyPersistence : public IEnergyPersistence {
  public:
    using Interfaces = std::tuple<IEnergyPersistence>;

    explicit EnergyPersistence(std::shared_ptr<EnergySavegame> savegame);

    engine::time::DateTimeOffset RefillStartedUtc() const override { return _savegame->RefillStartedUtc; }
    // A plain write with no notification: code that depends on the time, such as a running timer,
    // has to be restarted by the caller.
    void SetRefillStartedUtc(engine::time::DateTimeOffset value) override {
        _savegame->RefillStartedUtc = value;
    }
    const std::shared_ptr<engine::rx::ReactiveProperty<int>>& CurrentAmount() const override {
        return _currentAmount;
    }
    engine::time::DateTimeOffset DiscountedEnergyFinishUtc() const override {
        return _savegame->DiscountedEnergyFinishUtc;
    }
    void SetDiscountedEnergyFinishUtc(engine::time::DateTimeOffset value) override {
        _savegame->DiscountedEnergyFinishUtc = value;
    }
    engine::time::DateTimeOffset AdRefillPerformedTimeLocal() const override {
        return _savegame->AdRefillPerformedTimeLocal;
    }
    void SetAdRefillPerformedTimeLocal(engine::time::DateTimeOffset value) override {
        _savegame->AdRefillPerformedTimeLocal = value;
    }
    const std::shared_ptr<engine::rx::ReactiveProperty<int>>& AdRefillsPerformed() const override {
        return _adRefillsPerformed;
    }

  private:
    // Not null after construction, so the accessors use it unchecked. Change its counters through
    // the properties below, since a direct write to the record would not reach their subscribers.
    std::shared_ptr<EnergySavegame> _savegame;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _currentAmount;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _adRefillsPerformed;
};

}  // namespace qf
