/*
 * Creates a model and a presenter for each enemy view in the pool. The constructor refuses null
 * dependencies, so Initialize uses them unchecked. Both lists follow the order of the views: entry
 * i of each belongs to view i. Initialize appends without clearing, so a second call would add
 * another set.
 */
#include "game/gameplay/enemies/EnemyInitializer.h"

#include <stdexcept>
#include <utility>

#include "game/gameplay/enemies/EnemyView.h"

namespace qf {

EnemyInitializer::EnemyInitializer(std::shared_ptr<IEnemyViewPool> enemyViewPool,
                                   std::shared_ptr<IEnemyModelFactory> enemyModelFactory,
                                   std::shared_ptr<IEnemyPresenterFactory> enemyPresenterFactory)
    : _enemyViewPool(std::move(enemyViewPool)),
      _enemyModelFactory(std::move(enemyModelFactory)),
      _enemyPresenterFactory(std::move(enemyPresenterFactory)) {
    if (!_enemyViewPool) throw std::invalid_argument("enemyViewPool");
    if (!_enemyModelFactory) throw std::invalid_argument("enemyModelFactory");
    if (!_enemyPresenterFactory) throw std::invalid_argument("enemyPresenterFactory");
}

void EnemyInitializer::Initialize() {
    const auto& views = _enemyViewPool->EnemyViews();
    _models.reserve(views.size());
    _presenters.reserve(views.size());
    for (const engine::scene::Handle<EnemyView>& view : views) {
        std::shared_ptr<IEnemyModel> model = _enemyModelFactory->Create();
        // The model is passed before it is moved into the list below; the reverse order would give
        // the presenter an empty pointer.
        _presenters.push_back(_enemyPresenterFactory->Create(view, model));
        _models.push_back(std::move(model));
    }
}

}  // namespace qf
