/*
 * Fills the dependency container of the development scene through two installers that share
 * nothing but the container they are given. One sets the frame rate and binds the scene's views,
 * the base services and the gameplay classes, in that order. The other supplies objects that
 * already exist for the whole process, along with time scale, input blocking and savegames. A
 * missing view or elevator ends the installation with an exception.
 */
#include "game/debug/DevContextInstaller.h"

#include <string>

#include "engine/di/ContainerError.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/device/EnvironmentProvider.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/scopes/ScopeBindings.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/TimeProvider.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/gameplay/camera/CameraView.h"
#include "game/gameplay/camera/GameplayCameraPresenter.h"
#include "game/gameplay/elevator/ElevatorPresenter.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/enemies/EnemyInstaller.h"
#include "game/gameplay/level/LevelModel.h"
#include "game/gameplay/level/LevelView.h"
#include "game/gameplay/player/PlayerInstaller.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/touchcontrol/TouchControlInstaller.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"
#include "game/persistence/savegame/SavegameDataFactory.h"
#include "game/persistence/savegame/SavegameFactory.h"
#include "game/persistence/savegame/SavegameJsonConverter.h"
#include "game/persistence/savegame/SavegameMetadataFactory.h"
#include "game/persistence/savegame/SavegameService.h"
#include "game/persistence/savegame/migrations/SavegameMigrations.h"
#include "game/persistence/savegame/migrations/SavegameMigrator.h"
#include "game/services/audio/AudioService.h"
#include "game/startup/SceneManagementService.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/pause/PauseService.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "game/ui/blockers/RaycastBlockerInstaller.h"
#include "game/ui/floatingtext/FloatingTextSpawner.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"
#include "game/ui/panels/PanelManagementService.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "engine/debugpanel/DebugPanel.h"
#include "game/debug/cheats/CrashlyticsCheatContainer.h"
#include "game/debug/cheats/TimeCheatContainer.h"
#endif

namespace qf {

namespace {

constexpr int kTargetFrameRate = 60;

// Turns an authored handle into a reference, or throws while bindings are being made and not at
// the view's first use. An unset level view reports "DevContextInstaller has no _levelView"; the
// name is passed by hand, so it must be kept in step with the field.
template <class T>
T& Required(const engine::scene::Handle<T>& field, const char* name) {
    if (!field) throw engine::di::ContainerError(std::string("DevContextInstaller has no ") + name);
    return *field;
}

}  // namespace

// The strings are the authored field names, so they have to match what the scene content uses. A
// view added here also needs a checked binding in BindViews, since nothing else in this class
// reads the handles.
void DevContextInstaller::DescribeFields(engine::scene::FieldList<DevContextInstaller>& fields) {
    fields.Add("_cameraView", &DevContextInstaller::_cameraView)
        .Add("_playerView", &DevContextInstaller::_playerView)
        .Add("_levelView", &DevContextInstaller::_levelView)
        .Add("_touchControlView", &DevContextInstaller::_touchControlView)
        .Add("_borderGlowView", &DevContextInstaller::_borderGlowView);
}

void DevContextInstaller::InstallBindings(engine::di::Container& container) {
    Manager().Loop().SetTargetFrameRate(kTargetFrameRate);
    // Views come first, so a scene with a missing one fails before any service is bound.
    BindViews(container);

    BindLifetimeScopes(container);

    BindInterfacesAsSingleTo<Dispatcher>(container);
    BindInterfacesAsSingleTo<TimeProvider>(container);
    BindInterfacesAsSingleTo<CountdownTimerFactory>(container);
    BindInterfacesAsSingleTo<PanelManagementService>(container);
    BindInterfacesAsSingleTo<SceneManagementService>(container);
    BindInterfacesAsSingleTo<PauseService>(container);
    BindInterfacesAsSingleTo<AudioService>(container);

#ifdef QF_DEVELOPMENT_BUILD
    // No game initializer runs before this scene: it starts the panel its cheats register with.
    if (EnvironmentProvider::Instance()->IsDebugBuild())
        engine::debugpanel::DebugPanel::Initialize(Manager().Loop());
    // These are bound even if the debug build check above fails. CheatContainer::Initialize looks
    // the panel up and returns early when there is none, so the containers then simply show
    // nothing.
    BindCheatContainer<CrashlyticsCheatContainer>(container);
    BindCheatContainer<TimeCheatContainer>(container);
#endif

    BindInstallers(container);
}

// Binds objects that the scene already holds. The authored fields are checked one after another,
// so with several unset the error names only the first in this order. The elevator has no authored
// field and is looked up by type instead.
void DevContextInstaller::BindViews(engine::di::Container& container) {
    container.Bind<CameraView>().FromInstance(detail::Unowned(Required(_cameraView, "_cameraView")));
    container.Bind<PlayerView>().FromInstance(detail::Unowned(Required(_playerView, "_playerView")));
    container.Bind<LevelView>().FromInstance(detail::Unowned(Required(_levelView, "_levelView")));
    container.Bind<TouchControlView>().FromInstance(
        detail::Unowned(Required(_touchControlView, "_touchControlView")));
    container.Bind<UiBorderGlowView>().FromInstance(
        detail::Unowned(Required(_borderGlowView, "_borderGlowView")));
    // This scene is still loading: it is searched before the ones already loaded.
    auto* elevator = GetGameObject().GetScene()->FindObjectOfType<ElevatorView>(true);
    // The wider search runs only if this scene has no elevator, which lets the level sit in a
    // scene loaded earlier. Without the first search, an elevator from another loaded scene could
    // be picked over this scene's own.
    if (!elevator) elevator = Manager().FindObjectOfType<ElevatorView>(true);
    if (!elevator)
        throw engine::scene::ContentError(GetGameObject().GetScene()->Path(), "",
                                          "the level has no ElevatorView");
    container.Bind<ElevatorView>().FromInstance(detail::Unowned(*elevator));
}

// Adds the gameplay classes to the same container as the views and services. Each installer object
// is a temporary that is destroyed at the end of its statement, so no binding may keep a pointer
// or reference to it.
void DevContextInstaller::BindInstallers(engine::di::Container& container) {
    TouchControlInstaller().InstallBindings(container);
    EnemyInstaller().InstallBindings(container);
    PlayerInstaller().InstallBindings(container);
    BindInterfacesAsSingleTo<LevelModel>(container);
    BindInterfacesAsSingleTo<GameplayCameraPresenter>(container);
    BindInterfacesAsSingleTo<ElevatorPresenter>(container);
    BindInterfacesAsSingleTo<FloatingTextSpawner>(container);
}

// Mixes two kinds of binding: objects that exist before this container, which are handed over as
// instances, and services bound by type as singles. The hierarchy pointer is built from an empty
// shared_ptr, so it has no reference count and destroying it deletes nothing; the hierarchy must
// therefore outlive every user of the pointer.
void DevSceneServicesInstaller::InstallBindings(engine::di::Container& container) {
    // The scene's own hierarchy, which outlives the scene: the container only points at it.
    container.BindInstance<ContextHierarchy>(
        std::shared_ptr<ContextHierarchy>(std::shared_ptr<void>(), &ContextHierarchy::Of(Manager())));
    // These three are the process-wide objects themselves. Binding them by type, like the services
    // below, would ask for separate ones, and code using Instance() would no longer share state
    // with code using the container.
    BindInterfacesToInstance(container, EnvironmentProvider::Instance());
    BindInterfacesToInstance(container, PlatformProvider::Instance());
    BindInterfacesToInstance(container, PreferencesManager::Instance());
    BindInterfacesAsSingleTo<TimeScaleService>(container);
    RaycastBlockerInstaller().InstallBindings(container);
    SavegameMigrations().InstallBindings(container);
    BindInterfacesAsSingleTo<SavegameDataFactory>(container);
    BindInterfacesAsSingleTo<SavegameMetadataFactory>(container);
    BindInterfacesAsSingleTo<SavegameFactory>(container);
    BindInterfacesAsSingleTo<SavegameJsonConverter>(container);
    BindInterfacesAsSingleTo<SavegameMigrator>(container);
    // Something bound here that triggers saves would make the development scene write to the data
    // folder.
    BindInterfacesAsSingleTo<SavegameService>(container);
}

}  // namespace qf
