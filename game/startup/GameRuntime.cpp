/*
 * Builds the engine's systems around one frame loop, loads the root scene and then runs frames
 * until a quit or a failed start-up. The renderer comes first, since whether it got a window
 * decides the clock, the sound and the system overlay. Most later systems hook into the loop, so
 * the destructor unhooks them before the loop goes. Start swaps the placeholder outcome for the
 * GameInitializer's, and every run method checks it through ShouldStop before each frame.
 */
#include "game/startup/GameRuntime.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/LocalNotifications.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/loop/RealClock.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/services/LocalInAppReview.h"
#include "engine/time/DateTimeOffset.h"
#include "engine/ui/SortingLayers.h"
#include "game/ads/network/TestAdScreenView.h"
#include "game/debug/DebugComponents.h"
#include "game/foundation/components/FoundationUiComponents.h"
#include "game/foundation/container/PersistAcrossScenes.h"
#include "game/foundation/logging/Logger.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/services/PlayerServicesComponents.h"
#include "game/services/audio/AudioComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/StartupComponents.h"
#include "game/startup/context/SceneContext.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/WidgetComponents.h"

#ifdef QF_DEVELOPMENT_BUILD
#include "engine/debugpanel/DebugPanel.h"
#endif

namespace qf {

namespace {

// Later layers draw over earlier ones, after "Default": the input blockers' "Overlay" on top.
const std::vector<std::string> kSortingLayers{"MatchBar", "Effects", "Hud", "Panels", "Overlay"};

// The constructor calls this before it creates the scene manager, so the component types are known
// by the time Start loads the root scene. A new group of components needs its line here.
void RegisterComponents(engine::scene::ComponentRegistry& registry) {
    RegisterFoundationUiComponents(&registry);
    registry.Register<PersistAcrossScenes>("PersistAcrossScenes");
    engine::render::RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterPlayerServicesComponents(registry);
    RegisterUiFrameworkComponents(registry);
    RegisterWidgetComponents(&registry);
    RegisterShopComponents(registry);
    RegisterStartupComponents(registry);
    engine::physics::RegisterPhysicsComponents(registry);
    engine::anim::RegisterAnimComponents(registry);
    engine::navigation::RegisterNavigationComponents(registry);
    RegisterGameplayComponents(registry);
    registry.Register<TestAdScreenView>("TestAdScreenView");
    RegisterDebugComponents(registry);
}

}  // namespace

GameRuntime::GameRuntime(GameRuntimeOptions options) : _options(std::move(options)) {
    // Checked before anything is created, so a missing folder setting leaves nothing to undo.
    if (_options.ContentRoot.empty()) throw std::invalid_argument("ContentRoot");

    engine::render::RuntimeOptions renderOptions;
    renderOptions.Headless = _options.Headless;
    renderOptions.SafeArea = _options.SafeArea;
    _render = std::make_unique<engine::render::RenderRuntime>(std::move(renderOptions));

    // Without a window every clock runs on frames, so a headless run repeats exactly.
    engine::loop::FrameLoopOptions loopOptions;
    // Asks the renderer, not the option: with Headless false on a machine without a display the
    // renderer still ends up headless, and the virtual clock is used. At the default step of 1/60,
    // 60 frames then make one second of game time however fast they run.
    const bool virtualTime = _render->IsHeadless() && !_options.HeadlessRealTime;
    if (virtualTime) {
        loopOptions.clock = std::make_shared<engine::loop::VirtualClock>(_options.FixedDeltaTime);
    }
    _loop = std::make_unique<engine::loop::FrameLoop>(loopOptions);
    // Nothing else holds real-time headless frames back: no vsync, no window to present.
    if (_render->IsHeadless() && !virtualTime) {
        _loop->SetTargetFrameRate(static_cast<int>(engine::render::RuntimeOptions{}.FallbackFrameRate));
    }
    _loopGuard = std::make_unique<engine::loop::FrameLoop::CurrentGuard>(*_loop);
    _render->Attach(*_loop);

    _audio = engine::audio::AudioSystem::Create({.headless = _render->IsHeadless()});
    _audioGuard = std::make_unique<engine::audio::AudioSystem::CurrentGuard>(*_audio);
    _audioHook = _audio->AttachTo(*_loop);

    _ui = std::make_unique<engine::ui::UiSystem>();
    _ui->Attach(*_loop);

    // Canvases resolve their layer names as content loads: the game's order must stand before.
    engine::ui::SortingLayers::Configure(kSortingLayers);
    RegisterComponents(engine::scene::ComponentRegistry::Global());
    engine::localization::LocalizationManager::Shared().LoadFolder(_options.ContentRoot / "localization");

    engine::scene::SceneManagerOptions sceneOptions;
    sceneOptions.contentRoot = _options.ContentRoot;
    _scenes = std::make_unique<engine::scene::SceneManager>(*_loop, sceneOptions);
    // The numbers are the SceneIndex values, which the rest of the game uses to ask for a scene:
    // Start loads Root (0) and GameInitializer asks for Main (2). The paths are relative to the
    // content root.
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Root), "scenes/Root.json");
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Loading), "scenes/Loading.json");
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Main), "scenes/Main.json");
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Gameplay), "scenes/Gameplay.json");
    _physics = std::make_unique<engine::physics::PhysicsWorld>(*_loop, *_scenes);
    _navigation = std::make_unique<engine::navigation::NavigationWorld>(*_loop, *_scenes);
    _contexts = ContextHierarchy::Create(*_scenes);

    // What the phone's system would show: notifications that fall due while playing, and in a
    // window the notification toasts and the store's rating dialog.
    _notifications = _loop->AddHandler(engine::loop::Phase::Input, [loop = _loop.get()] {
        // Due times are measured on the loop's clock, so in a virtual-time run a notification
        // falls due by frames run, not by real time. The handler holds a plain pointer to the loop
        // and must be disposed before it.
        engine::device::LocalNotificationCentre::Instance().DeliverDue(
            engine::time::DateTimeOffset::FromTimePoint(loop->UtcNow()));
    });
    if (!_render->IsHeadless()) {
        _systemOverlay = std::make_unique<engine::render::SystemOverlay>();
        _systemOverlay->Attach(*_loop);
        // This handler and the dialog handler below are static and hold a plain pointer to the
        // overlay, so they would outlive this object; the destructor replaces both with empty
        // ones.
        engine::device::LocalNotificationCentre::SetToastHandler(
            [overlay = _systemOverlay.get()](const engine::device::NotificationIntent& intent) {
                overlay->ShowToast(intent.Title, intent.Text);
            });
        engine::services::LocalInAppReview::SetDialogHandler(
            [overlay = _systemOverlay.get()](std::function<void(int)> closed) {
                overlay->ShowRatingDialog(std::string(engine::device::DeviceInfo::ProductName()),
                                          std::move(closed));
            });
    }
}

GameRuntime::~GameRuntime() {
    // The overlay exists only with a window, so the handlers are cleared just where they were set.
    // It is detached here because the member itself is destroyed after this body, when the loop is
    // already gone.
    if (_systemOverlay) {
        engine::device::LocalNotificationCentre::SetToastHandler({});
        engine::services::LocalInAppReview::SetDialogHandler({});
        _systemOverlay->CloseDialog(0);
        _systemOverlay->Detach();
    }
    _notifications->Dispose();
    // Scenes first: their contexts and the savegame context hang off the root context.
    _scenes.reset();
    _navigation.reset();
    _physics.reset();
    // A destructor is noexcept by default, so an exception leaving it would end the process.
    // Caught here, it is logged and the rest of the teardown still runs.
    try {
        _contexts->DisposeRoot();
    } catch (const std::exception& error) {
        Logger::Exception(error, "GameRuntime");
    }
    _contexts.reset();
#ifdef QF_DEVELOPMENT_BUILD
    // GameInitializer gave the panel the current frame loop, so it is shut down while that loop
    // still exists.
    engine::debugpanel::DebugPanel::Shutdown();
#endif
    _ui->Detach();
    _ui.reset();
    _audioHook->Dispose();
    _audioGuard.reset();
    _audio.reset();
    _render->Detach();
    // The guards refer to the objects they made current, so each is dropped before its object, as
    // with the audio guard above.
    _loopGuard.reset();
    _loop.reset();
    _render.reset();
}

// The error_code overloads keep a bad path from throwing. An executable at /opt/game/run gives
// /opt/game/content, accepted only if it has a scenes folder, so an unrelated "content" folder is
// passed over when a source tree is known.
std::filesystem::path GameRuntime::DefaultContentRoot(const std::filesystem::path& executable) {
    std::error_code error;
    const std::filesystem::path beside =
        std::filesystem::absolute(executable, error).parent_path() / "content";
    if (!error && std::filesystem::is_directory(beside / "scenes", error)) return beside;
#ifdef QF_SOURCE_DIR
    return std::filesystem::path(QF_SOURCE_DIR) / "content";
#else
    // Returned even when it does not exist; the caller finds out when the content is loaded.
    return beside;
#endif
}

void GameRuntime::Start() {
    if (_started) throw std::logic_error("The game starts once");
    // Set before the work, so a Start that threw while loading cannot be tried again on the same
    // object.
    _started = true;
    // The notifications that fell due while the game was closed show now; the newest is the one
    // the game counts as opened from.
    engine::device::LocalNotificationCentre::Instance().DeliverDueAtLaunch(
        engine::time::DateTimeOffset::FromTimePoint(_loop->UtcNow()));
    engine::scene::Scene& root = _scenes->LoadSceneNow(static_cast<int>(SceneIndex::Root));
    if (!IsHeadless()) ShowLocalAdsInTheWindow();
    if (auto* initializer = root.FindObjectOfType<GameInitializer>(true)) {
        // From here on this object shares the outcome the start-up coroutine writes to, which
        // stays valid after the root scene is unloaded.
        _startup = initializer->Outcome();
        if (_options.ExtraRootBindings) {
            // The start-up runs the root context in a later frame, so an installer added now is
            // still in time.
            if (auto* rootContext = root.FindObjectOfType<SceneContext>(true))
                rootContext->AddInstaller(InstallerFrom(_options.ExtraRootBindings));
        }
    } else {
        // Recorded, not thrown: ShouldStop is then true at once, RunFrames returns 0 and the
        // caller reads the reason from StartupError.
        _startup->Error =
            std::make_exception_ptr(std::runtime_error("The root scene has no GameInitializer"));
    }
}

void GameRuntime::ShowLocalAdsInTheWindow() {
    auto local =
        std::dynamic_pointer_cast<engine::services::LocalAdNetwork>(engine::services::Services::AdNetwork());
    if (!local) return;
    // A window has a player to close the test ad; headless the ads close themselves.
    local->SetInteractive(true);
    engine::scene::GameObject& screen = _scenes->Instantiate(_scenes->LoadTemplate(kTestAdScreenTemplate));
    // The main scene's load unloads the root scene, and the ad screen must outlast it.
    _scenes->DontDestroyOnLoad(screen);
    if (auto* view = screen.GetComponent<TestAdScreenView>()) view->SetNetwork(std::move(local));
}

// Finished and Canceled do not stop the loop: after a finished start-up the game is just
// beginning.
bool GameRuntime::ShouldStop() const { return _startup->Error != nullptr || _loop->IsQuitRequested(); }

int GameRuntime::RunFrames(int frames) {
    int ran = 0;
    // The stop check comes before each frame, so the frame that asks to quit is counted: with
    // `frames` 10 and a quit during the third, the result is 3.
    while (ran < frames && !ShouldStop()) {
        _loop->RunFrame();
        ++ran;
    }
    return ran;
}

bool GameRuntime::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !ShouldStop(); ++frame) {
        _loop->RunFrame();
        if (condition()) return true;
    }
    // Reached when the frames ran out or the loop had to stop. With `maxFrames` 0 the condition is
    // still tested once. After 3 frames without success it has been called 4 times, so it should
    // have no side effects.
    return condition();
}

// A failed start-up ends this too, so a caller that must tell the two apart looks at StartupError
// afterwards.
void GameRuntime::RunUntilQuit() {
    while (!ShouldStop()) _loop->RunFrame();
}

// The run methods above return without calling this; whoever drives the runtime calls it when the
// game ends.
void GameRuntime::NotifyQuit() { _loop->NotifyQuit(); }

}  // namespace qf
