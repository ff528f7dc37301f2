#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/gameplay/enemies/EnemyModel.h"
#include "game/gameplay/enemies/EnemyPresenter.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"

namespace qf {

// Gives every enemy of the level its model and presenter when the level's context starts, and
// keeps them for as long as the context lives.
class EnemyInitializer final : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    EnemyInitializer(std::shared_ptr<IEnemyViewPool> enemyViewPool,
                     std::shared_ptr<IEnemyModelFactory> enemyModelFactory,
                     std::shared_ptr<IEnemyPresenterFactory> enemyPresenterFactory);

    void Initialize() override;

    const std::vector<std::shared_ptr<EnemyPresenter>>& Presenters() const { return _presenters; }

  private:
    std::shared_ptr<IEnemyViewPool> _enemyViewPool;
    std::shared_ptr<IEnemyModelFactory> _enemyModelFactory;
    std::shared_ptr<IEnemyPresenterFactory> _enemyPresenterFactory;
    std::vector<std::shared_ptr<IEnemyModel>> _models;
    std::vector<std::shared_ptr<EnemyPresenter>> _presenters;
};

}  // namespace qf
