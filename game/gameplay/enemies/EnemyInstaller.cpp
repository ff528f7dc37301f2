/*
 * Registers the services behind a level's enemies in the container it is given, each as one shared
 * instance. The time-scale service is the only binding that depends on what the container already
 * holds.
 */
#include "game/gameplay/enemies/EnemyInstaller.h"

#include "engine/di/Container.h"
#include "game/foundation/statemachine/StateMachineBuilder.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/gameplay/enemies/EnemyInitializer.h"
#include "game/gameplay/enemies/EnemyModel.h"
#include "game/gameplay/enemies/EnemyPresenter.h"
#include "game/gameplay/enemies/EnemyState.h"
#include "game/gameplay/enemies/EnemyViewPool.h"

namespace qf {

void EnemyInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesTo<EnemyModel::Factory>().AsSingle();
    container.BindInterfacesTo<StateMachineBuilder<EnemyState>>().AsSingle();
    container.BindInterfacesTo<EnemyViewPool>().AsSingle();
    // Also by itself, so tools and tests can reach the presenters it keeps.
    container.BindInterfacesAndSelfTo<EnemyInitializer>().AsSingle();
    container.BindInterfacesTo<EnemyPresenter::Factory>().AsSingle();
    // An unconditional bind would set a second time-scale owner beside the one already in force,
    // so the container is asked first.
    if (!container.HasBinding<ITimeScaleService>()) container.BindInterfacesTo<TimeScaleService>().AsSingle();
}

}  // namespace qf
