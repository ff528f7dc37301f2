/*
 * Sets the frame rate and fills the root container with what the whole app shares. Objects that
 * exist once per process are bound as instances, the disposers are bound so that sub-containers
 * get bindings of their own, and the remaining services are bound as singles by their interfaces.
 * The sub-installers come last and add their bindings to the same container. Apart from the frame
 * rate, the code here registers and does not itself resolve anything; the one lambda that resolves
 * runs when a transient disposer is requested.
 */
#include "game/startup/composition/RootContextInstaller.h"

#include <memory>

#include "engine/loop/FrameLoop.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdService.h"
#include "game/ads/max/MaxBanner.h"
#include "game/ads/max/MaxService.h"
#include "game/ads/max/MaxVideoService.h"
#include "game/analytics/attribution/AdjustService.h"
#include "game/analytics/attribution/FacebookService.h"
#include "game/debug/DebugInstaller.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/device/EnvironmentProvider.h"
#include "game/foundation/device/NetworkConnectionProvider.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/logging/TransientLogger.h"
#include "game/foundation/probes/FPSProvider.h"
#include "game/foundation/probes/RamUsageProvider.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/TransientDisposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/DeviceLocalTimeZone.h"
#include "game/foundation/time/TimeProvider.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/gameplay/camera/CameraView.h"
#include "game/persistence/savegame/SavegameServiceInstaller.h"
#include "game/persistence/savegame/migrations/SavegameMigrations.h"
#include "game/persistence/signin/AuthInstaller.h"
#include "game/services/audio/AudioService.h"
#include "game/services/haptics/VibrationService.h"
#include "game/services/messaging/FirebaseCloudMessagingService.h"
#include "game/services/review/GoogleInAppReview.h"
#include "game/startup/SceneManagementService.h"
#include "game/startup/UserInfoService.h"
#include "game/startup/backend/FirebaseRemoteConfigService.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/context/ContextHierarchy.h"
#include "game/startup/pause/BackButtonService.h"
#include "game/startup/pause/PauseService.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "game/ui/blockers/RaycastBlockerInstaller.h"
#include "game/ui/dialogs/DialogsInstaller.h"
#include "game/ui/panels/PanelManagementService.h"
#include "game/ui/toasts/ToasterMessageInstaller.h"

namespace qf {

// The string is the authored name of the field, so renaming the member alone leaves scene data
// valid, while changing the string does not.
void RootContextInstaller::DescribeFields(engine::scene::FieldList<RootContextInstaller>& fields) {
    fields.Add("_cameraView", &RootContextInstaller::_cameraView);
}

void RootContextInstaller::InstallBindings(engine::di::Container& container) {
    // This acts on the running loop at once, unlike the bindings below, which take effect when
    // something is requested.
    Manager().Loop().SetTargetFrameRate(kTargetFrameRate);
    // The camera is optional here: with an empty handle the binding is left out and installation
    // goes on, so a missing camera shows up only where a CameraView is requested.
    if (_cameraView) container.Bind<CameraView>().FromInstance(detail::Unowned(*_cameraView));

    // These four are reached through Instance(), so the container is given that object instead of
    // making a second one. Code that calls Instance() directly and code that gets the interface
    // injected therefore share the same state.
    BindInterfacesToInstance(container, EnvironmentProvider::Instance());
    BindInterfacesToInstance(container, PlatformProvider::Instance());
    BindInterfacesToInstance(container, PreferencesManager::Instance());
    BindInterfacesToInstance(container, UserInfoService::Instance());

    // Each level below gets a scope of its own, so its subscriptions end with it.
    container.Bind<IDisposer, engine::rx::IDisposable>().To<Disposer>().AsSingle().CopyIntoAllSubContainers();
    // The lambda uses the container that made the request, not the root captured at installation.
    // A request from a savegame-level container thus resolves that level's IDisposer, and the new
    // transient disposer is tied to that level's scope. Capturing the root container instead would
    // tie it to the root's disposer, which outlives the level.
    container.Bind<ITransientDisposer, engine::rx::IDisposable>()
        .FromMethod([](engine::di::Container& requesting) {
            // The binding serves two interfaces, so the result is cast to the concrete class that
            // provides both. The cast yields null if Create ever returns an object of another
            // class.
            return std::dynamic_pointer_cast<TransientDisposer>(
                TransientDisposer::Create(requesting.Resolve<IDisposer>()));
        })
        .AsTransient()
        .CopyIntoAllSubContainers();
    // Transient, so each request for an ILogger makes a new TransientLogger rather than sharing
    // one between services.
    container.Bind<ILogger>().To<TransientLogger>().AsTransient();

    // From here to MaxBanner each class is bound as a single by its interfaces, so consumers of
    // different interfaces of one class share one object and its state.
    BindInterfacesAsSingleTo<Dispatcher>(container);
    BindInterfacesAsSingleTo<NetworkConnectionProvider>(container);
    BindInterfacesAsSingleTo<SceneManagementService>(container);
    BindInterfacesAsSingleTo<TimeProvider>(container);
    BindInterfacesAsSingleTo<CountdownTimerFactory>(container);
    BindInterfacesAsSingleTo<DeviceLocalTimeZone>(container);
    BindInterfacesAsSingleTo<AudioService>(container);
    BindInterfacesAsSingleTo<AdjustService>(container);
    BindInterfacesAsSingleTo<FirebaseCloudMessagingService>(container);
    BindInterfacesAsSingleTo<FirebaseRemoteConfigService>(container);
    BindInterfacesAsSingleTo<BackButtonService>(container);
    BindInterfacesAsSingleTo<VibrationService>(container);
    BindInterfacesAsSingleTo<PanelManagementService>(container);
    BindInterfacesAsSingleTo<TimeScaleService>(container);
    BindInterfacesAsSingleTo<PauseService>(container);
    BindInterfacesAsSingleTo<FacebookService>(container);
    BindInterfacesAsSingleTo<FacebookAudienceNetworkService>(container);
    BindInterfacesAsSingleTo<RamUsageProvider>(container);
    BindInterfacesAsSingleTo<FPSProvider>(container);
    BindInterfacesAsSingleTo<AdService>(container);
    BindInterfacesAsSingleTo<MaxService>(container);
    BindInterfacesAsSingleTo<MaxRewardedVideo>(container);
    BindInterfacesAsSingleTo<MaxInterstitial>(container);
    BindInterfacesAsSingleTo<MaxBanner>(container);

    // Each installer is a temporary that is destroyed at the end of its line. Bindings it makes
    // must not keep a pointer to it; whatever they need later has to be copied into them.
    InAppReviewInstaller().InstallBindings(container);
    SavegameMigrations().InstallBindings(container);
    SavegameServiceInstaller().InstallBindings(container);
    ToasterMessageInstaller().InstallBindings(container);
    DialogsInstaller().InstallBindings(container);
    AuthInstaller().InstallBindings(container);
    RaycastBlockerInstaller().InstallBindings(container);
    // This call stands outside any build macro, so the installer runs in every build that installs
    // the root context.
    DebugInstaller().InstallBindings(container);
}

}  // namespace qf
