#pragma once

#include <limits>
#include <memory>
#include <tuple>

#include "engine/di/Factory.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/task/Scheduler.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/gameplay/enemies/IEnemyConfig.h"
#include "game/gameplay/enemies/IEnemyModel.h"
#include "game/gameplay/player/IPlayerModel.h"

namespace qf {

using IEnemyModelFactory = engine::di::IFactory<IEnemyModel>;

// The fire gate counts unscaled game time, the frame loop's own: slow motion and the pause panel
// do not stretch the interval, and neither a clock set forward nor a spell in the background
// grants a volley.
class EnemyModel final : public IEnemyModel {
  public:
    using Interfaces = std::tuple<IEnemyModel>;

    class Factory final : public CustomFactory<IEnemyModel, EnemyModel> {
      public:
        using CustomFactory::CustomFactory;
    };

    // Over the current frame loop's clock; the loop must outlive the model.
    EnemyModel(std::shared_ptr<IEnemyConfig> config, std::shared_ptr<IPlayerModel> playerModel);

    bool TryShoot() override;
    bool IsDead() const override { return _life->Value() <= 0; }
    engine::rx::ReadOnlyReactiveProperty<float> Life() const override { return _life; }
    float MaxLife() const override { return _config->LifeAmount(); }
    float Hit(bool stealthHit) override;

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<float>> _life;
    std::shared_ptr<IEnemyConfig> _config;
    std::shared_ptr<IPlayerModel> _playerModel;
    const engine::task::Scheduler* _clock;
    // Unscaled game time of the last granted shot.
    double _lastFireTime = -std::numeric_limits<double>::infinity();
};

}  // namespace qf
