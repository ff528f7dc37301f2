#pragma once

namespace qf {

// The energy (lives) configuration. Only what the savegame needs so far; the energy feature
// completes it.
class IEnergyConfig {
  public:
    virtual ~IEnergyConfig() = default;

    // The cap of lives, and the lives of a new savegame.
    virtual int MaxEnergy() const = 0;
};

}  // namespace qf
