/*
 * Holds one enemy's life and decides when it may fire. Life starts at the configured amount and
 * falls only through Hit.
 */
#include "game/gameplay/enemies/EnemyModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/loop/FrameLoop.h"
#include "engine/time/TimeType.h"

namespace qf {

EnemyModel::EnemyModel(std::shared_ptr<IEnemyConfig> config, std::shared_ptr<IPlayerModel> playerModel)
    : _config(std::move(config)),
      _playerModel(std::move(playerModel)),
      _clock(&engine::loop::FrameLoop::Current().TaskScheduler()) {
    if (!_config) throw std::invalid_argument("config");
    if (!_playerModel) throw std::invalid_argument("playerModel");
    _life = std::make_shared<engine::rx::ReactiveProperty<float>>(_config->LifeAmount());
}

bool EnemyModel::TryShoot() {
    const double now = _clock->Elapsed(engine::time::TimeType::Unscaled);
    // The first call passes, since the last shot starts at minus infinity. With an interval of
    // 0.5, a shot at 10.0 refuses 10.3 and grants 10.5.
    if (now - _lastFireTime < _config->RateOfFire()) return false;
    _lastFireTime = now;
    return true;
}

float EnemyModel::Hit(bool stealthHit) {
    if (IsDead()) return 0;
    const float damage = stealthHit ? _playerModel->StealthDamage() : _playerModel->Damage();
    // Life stops at zero: 25 damage on 10 life leaves 0, yet the full 25 is returned.
    _life->Set(std::max(0.0f, _life->Value() - damage));
    return damage;
}

}  // namespace qf
