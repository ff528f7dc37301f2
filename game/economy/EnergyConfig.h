#pragma once

#include <tuple>

#include "game/economy/IEnergyConfig.h"

namespace qf {

// The authored energy settings (content/config/EnergyConfig.json). Only the cap so far; the
// energy feature adds the refill settings and the prices.
class EnergyConfig : public IEnergyConfig {
  public:
    using Interfaces = std::tuple<IEnergyConfig>;

    explicit EnergyConfig(int maxEnergy) : _maxEnergy(maxEnergy) {}

    int MaxEnergy() const override { return _maxEnergy; }

  private:
    int _maxEnergy;
};

}  // namespace qf
