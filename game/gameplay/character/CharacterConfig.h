/*
 * Carries three character tuning numbers, copied from a plain struct at construction and from then
 * on only readable through the interface.
 */
#pragma once

#include <tuple>

#include "game/gameplay/character/ICharacterConfig.h"

namespace qf {

// The authored character tuning (content/config/CharacterConfig.json); there are no built-in
// values.
class CharacterConfig final : public ICharacterConfig {
  public:
    using Interfaces = std::tuple<ICharacterConfig>;

    struct Fields {
        float ForceBulletMultiplier = 0;
        // Must be set to a nonzero value: AbstractCharacter::CharacterSpeed divides the running
        // speed by it, and the default here is 0.
        float RunningSpeedConstant = 0;
        float ForceCasing = 0;
    };

    // Copies the values, so later changes to the passed struct have no effect.
    explicit CharacterConfig(const Fields& fields)
        : _forceBulletMultiplier(fields.ForceBulletMultiplier),
          _runningSpeedConstant(fields.RunningSpeedConstant),
          _forceCasing(fields.ForceCasing) {}

    float ForceBulletMultiplier() const override { return _forceBulletMultiplier; }
    float RunningSpeedConstant() const override { return _runningSpeedConstant; }
    float ForceCasing() const override { return _forceCasing; }

  private:
    float _forceBulletMultiplier;
    float _runningSpeedConstant;
    float _forceCasing;
};

}  // namespace qf
