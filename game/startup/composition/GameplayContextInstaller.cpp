/*
 * Fills the gameplay scene's container in a single pass: the authored handles are checked, the
 * scene's existing views are bound as instances, and the feature installers and presenters follow.
 * A missing handle or elevator throws and ends the installation there. One step also reads from
 * the container: the enemy view pool is resolved halfway through, so the calls around it depend on
 * their order.
 */
#include "game/startup/composition/GameplayContextInstaller.h"

#include "engine/di/ContainerError.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/Scene.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/gameplay/camera/GameplayCameraPresenter.h"
#include "game/gameplay/elevator/ElevatorPresenter.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/EnemyInstaller.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/enemies/LevelContentChecks.h"
#include "game/gameplay/level/LevelModel.h"
#include "game/gameplay/player/PlayerInstaller.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/touchcontrol/TouchControlInstaller.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"
#include "game/services/settings/SettingsPanelPresenter.h"
#include "game/startup/hud/GameplayHudPresenter.h"
#include "game/ui/floatingtext/AnimationProgressModel.h"
#include "game/ui/floatingtext/FloatingTextSpawner.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "game/debug/cheats/GamePlayCheatContainer.h"
#endif

namespace qf {

void GameplayContextInstaller::DescribeFields(engine::scene::FieldList<GameplayContextInstaller>& fields) {
    fields.Add("_gameplayHudView", &GameplayContextInstaller::_gameplayHudView)
        .Add("_playerView", &GameplayContextInstaller::_playerView)
        .Add("_touchControlView", &GameplayContextInstaller::_touchControlView)
        .Add("_uiBorderGlowView", &GameplayContextInstaller::_uiBorderGlowView)
        .Add("_levelFile", &GameplayContextInstaller::_levelFile);
}

void GameplayContextInstaller::InstallBindings(engine::di::Container& container) {
    // All four handles are tested before the first binding, because the bindings below dereference
    // them. The message names the authored field: an unset _playerView gives
    // "GameplayContextInstaller has no _playerView".
    if (!_gameplayHudView)
        throw engine::di::ContainerError("GameplayContextInstaller has no _gameplayHudView");
    if (!_playerView) throw engine::di::ContainerError("GameplayContextInstaller has no _playerView");
    if (!_touchControlView)
        throw engine::di::ContainerError("GameplayContextInstaller has no _touchControlView");
    if (!_uiBorderGlowView)
        throw engine::di::ContainerError("GameplayContextInstaller has no _uiBorderGlowView");
    CheckLevelHasElevator(Manager(), _levelFile);

    // The scene has already made these views, so the container is handed the existing objects and
    // creates none itself.
    container.Bind<GameplayHudView>().FromInstance(detail::Unowned(*_gameplayHudView));
    container.Bind<PlayerView>().FromInstance(detail::Unowned(*_playerView));
    container.Bind<TouchControlView>().FromInstance(detail::Unowned(*_touchControlView));
    container.Bind<UiBorderGlowView>().FromInstance(detail::Unowned(*_uiBorderGlowView));
    // The elevator has no authored field; it is searched for in the scene that holds this
    // installer's own object. The result is a pointer that the binding dereferences, hence the
    // test in between.
    auto* elevator = GetGameObject().GetScene()->FindObjectOfType<ElevatorView>(true);
    if (!elevator) throw engine::scene::ContentError(_levelFile, "", "the level has no ElevatorView");
    container.Bind<ElevatorView>().FromInstance(detail::Unowned(*elevator));

    TouchControlInstaller().InstallBindings(container);
    EnemyInstaller().InstallBindings(container);
    // Resolving here needs the pool's binding, so EnemyInstaller has to run first. The pool is
    // requested before the player and presenter bindings below are added, so creating it must not
    // depend on them.
    CheckLevelHasEnemies(*container.Resolve<IEnemyViewPool>(), _levelFile);
    PlayerInstaller().InstallBindings(container);

    BindInterfacesAsSingleTo<LevelModel>(container);
    BindInterfacesAsSingleTo<GameplayHudPresenter>(container);
    BindInterfacesAsSingleTo<AnimationProgressModel>(container);
    BindInterfacesAsSingleTo<GamePlaySettingsPanelPresenter>(container);
    BindInterfacesAsSingleTo<GameplayCameraPresenter>(container);
    BindInterfacesAsSingleTo<ElevatorPresenter>(container);
    BindInterfacesAsSingleTo<FloatingTextSpawner>(container);
#ifdef QF_DEVELOPMENT_BUILD
    // The cheat header is included under the same macro, so the two guards have to change
    // together.
    BindCheatContainer<GamePlayCheatContainer>(container);
#endif
}

}  // namespace qf
