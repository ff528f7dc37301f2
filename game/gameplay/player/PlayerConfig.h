/*
 * Takes the tuning numbers over from a plain struct and offers them through getters alone, with no
 * setters.
 */
#pragma once

#include <cstdint>
#include <tuple>

#include "game/gameplay/player/IPlayerConfig.h"

namespace qf {

// The authored player tuning (content/config/PlayerConfig.json); there are no built-in values.
class PlayerConfig final : public IPlayerConfig {
  public:
    using Interfaces = std::tuple<IPlayerConfig>;

    // Filled by field name, so two numbers of the same type are harder to mix up than as bare
    // constructor arguments. A field left unset stays 0: a RateOfFire of 0, for example, makes
    // PlayerModel pulse on every tick that has a target and life left.
    struct Fields {
        float RateOfFire = 0;
        std::int32_t LifeAmount = 0;
        float DefaultDamage = 0;
        float StealthDamageMultiplier = 0;
    };

    explicit PlayerConfig(const Fields& fields)
        : _rateOfFire(fields.RateOfFire),
          _lifeAmount(fields.LifeAmount),
          _defaultDamage(fields.DefaultDamage),
          _stealthDamageMultiplier(fields.StealthDamageMultiplier) {}

    float RateOfFire() const override { return _rateOfFire; }
    std::int32_t LifeAmount() const override { return _lifeAmount; }
    float StealthDamageMultiplier() const override { return _stealthDamageMultiplier; }
    float DefaultDamage() const override { return _defaultDamage; }

  private:
    float _rateOfFire;
    std::int32_t _lifeAmount;
    float _defaultDamage;
    float _stealthDamageMultiplier;
};

}  // namespace qf
