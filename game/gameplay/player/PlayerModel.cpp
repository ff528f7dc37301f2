/*
 * Publishes fire pulses from a countdown and takes life away hit by hit, with both stopping once
 * life is at 0 or below.
 */
#include "game/gameplay/player/PlayerModel.h"

#include <stdexcept>
#include <utility>

namespace qf {

PlayerModel::PlayerModel(std::shared_ptr<IPlayerConfig> config, std::shared_ptr<ITimeProvider> timeProvider)
    : _config(std::move(config)), _timeProvider(std::move(timeProvider)) {
    if (!_config) throw std::invalid_argument("config");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    _hasTarget = std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    _life = std::make_shared<engine::rx::ReactiveProperty<std::int32_t>>(_config->LifeAmount());
    _fireSubject = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
}

float PlayerModel::Damage() const { return _config->DefaultDamage(); }

float PlayerModel::StealthDamage() const {
    return _config->DefaultDamage() * _config->StealthDamageMultiplier();
}

std::int32_t PlayerModel::MaxLife() const { return _config->LifeAmount(); }

// Hits alone stop at 0, so a burst on a dead player causes no further life changes.
void PlayerModel::Hit() {
    if (IsDead()) return;
    _life->Set(_life->Value() - 1);
}

// With a RateOfFire of 0.5 and ticks of 0.2, the cooldown after a shot goes 0.3, 0.1, -0.1, so the
// third tick fires again if there is a target and restarts from 0.5.
void PlayerModel::Tick() {
    if (IsDead()) return;
    _lastShot -= _timeProvider->DeltaTime();
    if (!_hasTarget->Value() || _lastShot > 0) return;
    _fireSubject->OnNext({});
    // Set, not added: the overrun of a long frame is not carried into the next cooldown.
    _lastShot = _config->RateOfFire();
}

}  // namespace qf
