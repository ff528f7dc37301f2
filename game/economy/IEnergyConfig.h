#pragma once

#include "game/economy/items/ItemDto.h"

namespace qf {

// Lives: the cap, the refill step, the ad-refill cap and the prices.
class IEnergyConfig {
  public:
    virtual ~IEnergyConfig() = default;

    // Minutes of real time per refill step; above 0.
    virtual int RefillTimeInMinutes() const = 0;
    virtual int EnergyAmountPerRefill() const = 0;
    // The cap of lives, and the lives of a new savegame.
    virtual int MaxEnergy() const = 0;
    // The price of one level (its first amount is the level cost); also the ad refill's payout.
    virtual const ItemList& OneLevelPayment() const = 0;
    virtual const ItemList& OneLevelPaymentDiscounted() const = 0;
    virtual int MaxAdRefillPerDay() const = 0;
    // One life as an item; granted MaxEnergy times by the coin refill.
    virtual const ItemDto& OneEnergy() const = 0;
    virtual const ItemList& EnergyRefillCost() const = 0;
};

}  // namespace qf
