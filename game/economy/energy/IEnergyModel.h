#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// Lives: a capped counter that refills by itself in steps of real time.
class IEnergyModel {
  public:
    virtual ~IEnergyModel() = default;

    // 0 while no step runs.
    virtual engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToRefill() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<int> CurrentAmount() const = 0;
    virtual int MaxEnergy() const = 0;
    virtual bool HasEnergy() const = 0;
    // The discounted price while a discount window runs.
    virtual int LevelEnergyCost() const = 0;
    // Exactly one life, whatever `amount` says; the energy processor calls it once per unit.
    virtual void RemoveEnergy(int amount) = 0;
    // TransactionException "Amount has to be greater than zero." for amount <= 0.
    virtual void AddEnergy(int amount, bool updateHudInstantly) = 0;
    virtual bool GetEnergyFull() const = 0;
    virtual long long GetSecondsLeftToFullRefill() const = 0;
};

class ICheatEnergyModel {
  public:
    virtual ~ICheatEnergyModel() = default;
    virtual void FiveSecondsToRefill() = 0;
    virtual void RemovedAllLife() = 0;
};

}  // namespace qf
