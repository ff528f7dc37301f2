#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/gameplay/player/IPlayerConfig.h"
#include "game/gameplay/player/IPlayerModel.h"

namespace qf {

// Runs the fire cooldown on scaled time, so slow motion slows the shots too. The cooldown keeps
// running while there is no target: a target gained long after the last shot is fired at in
// the first tick.
class PlayerModel final : public IPlayerModel, public engine::di::ITickable {
  public:
    using Interfaces = std::tuple<IPlayerModel, engine::di::ITickable>;

    PlayerModel(std::shared_ptr<IPlayerConfig> config, std::shared_ptr<ITimeProvider> timeProvider);

    const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& HasTarget() const override {
        return _hasTarget;
    }
    engine::rx::Observable<engine::rx::Unit> Fire() const override { return _fireSubject; }
    const std::shared_ptr<engine::rx::ReactiveProperty<std::int32_t>>& Life() const override { return _life; }
    float Damage() const override;
    float StealthDamage() const override;
    std::int32_t MaxLife() const override;
    void Hit() override;

    // Life written from outside may drop below 0; that is dead too.
    bool IsDead() const { return _life->Value() <= 0; }

    void Tick() override;

  private:
    std::shared_ptr<IPlayerConfig> _config;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _hasTarget;
    std::shared_ptr<engine::rx::ReactiveProperty<std::int32_t>> _life;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _fireSubject;
    // Seconds of cooldown left.
    float _lastShot = 0;
};

}  // namespace qf
