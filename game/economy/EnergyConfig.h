/*
 * Holds the energy settings as one set of values given at construction and hands them out through
 * the read-only interface; the energy models compute refill steps and prices from them.
 */
#pragma once

#include <tuple>
#include <utility>

#include "game/economy/IEnergyConfig.h"

namespace qf {

// The authored energy settings (content/config/EnergyConfig.json); the configuration installer
// checks them when it loads the file.
class EnergyConfig : public IEnergyConfig {
  public:
    using Interfaces = std::tuple<IEnergyConfig>;

    // The numbers have defaults, the item and the price lists get none here, so those must be
    // filled in before use: EnergyModel reads the first amount of a level price.
    struct Fields {
        int MaxEnergy = 5;
        // EnergyModel divides by this, so it must not be 0.
        int RefillTimeInMinutes = 30;
        // Also a divisor, in the time to full lives.
        int EnergyAmountPerRefill = 1;
        int MaxAdRefillPerDay = 3;
        ItemDto OneEnergy;
        ItemList OneLevelPayment;
        ItemList OneLevelPaymentDiscounted;
        ItemList EnergyRefillCost;
    };

    explicit EnergyConfig(Fields fields) : _fields(std::move(fields)) {}

    int RefillTimeInMinutes() const override { return _fields.RefillTimeInMinutes; }
    int EnergyAmountPerRefill() const override { return _fields.EnergyAmountPerRefill; }
    int MaxEnergy() const override { return _fields.MaxEnergy; }
    const ItemList& OneLevelPayment() const override { return _fields.OneLevelPayment; }
    const ItemList& OneLevelPaymentDiscounted() const override { return _fields.OneLevelPaymentDiscounted; }
    int MaxAdRefillPerDay() const override { return _fields.MaxAdRefillPerDay; }
    const ItemDto& OneEnergy() const override { return _fields.OneEnergy; }
    const ItemList& EnergyRefillCost() const override { return _fields.EnergyRefillCost; }

  private:
    Fields _fields;
};

}  // namespace qf
