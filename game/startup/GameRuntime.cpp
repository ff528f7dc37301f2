#include "game/startup/GameRuntime.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/loop/RealClock.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SortingLayers.h"
#include "game/foundation/components/FoundationUiComponents.h"
#include "game/foundation/container/PersistAcrossScenes.h"
#include "game/foundation/logging/Logger.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/services/audio/AudioComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/StartupComponents.h"
#include "game/startup/context/SceneContext.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/WidgetComponents.h"

namespace qf {

namespace {

// Later layers draw over earlier ones, after "Default": the input blockers' "Overlay" on top.
const std::vector<std::string> kSortingLayers{"MatchBar", "Effects", "Hud", "Panels", "Overlay"};

void RegisterComponents(engine::scene::ComponentRegistry& registry) {
    RegisterFoundationUiComponents(&registry);
    registry.Register<PersistAcrossScenes>("PersistAcrossScenes");
    engine::render::RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiFrameworkComponents(registry);
    RegisterWidgetComponents(&registry);
    RegisterShopComponents(registry);
    RegisterStartupComponents(registry);
    engine::physics::RegisterPhysicsComponents(registry);
    engine::anim::RegisterAnimComponents(registry);
    engine::navigation::RegisterNavigationComponents(registry);
    RegisterGameplayComponents(registry);
}

}  // namespace

GameRuntime::GameRuntime(GameRuntimeOptions options) : _options(std::move(options)) {
    if (_options.ContentRoot.empty()) throw std::invalid_argument("ContentRoot");

    engine::render::RuntimeOptions renderOptions;
    renderOptions.Headless = _options.Headless;
    renderOptions.SafeArea = _options.SafeArea;
    _render = std::make_unique<engine::render::RenderRuntime>(std::move(renderOptions));

    // Without a window every clock runs on frames, so a headless run repeats exactly.
    engine::loop::FrameLoopOptions loopOptions;
    if (_render->IsHeadless()) {
        loopOptions.clock = std::make_shared<engine::loop::VirtualClock>(_options.FixedDeltaTime);
    }
    _loop = std::make_unique<engine::loop::FrameLoop>(loopOptions);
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
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Root), "scenes/Root.json");
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Loading), "scenes/Loading.json");
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Main), "scenes/Main.json");
    _scenes->RegisterScene(static_cast<int>(SceneIndex::Gameplay), "scenes/Gameplay.json");
    _physics = std::make_unique<engine::physics::PhysicsWorld>(*_loop, *_scenes);
    _navigation = std::make_unique<engine::navigation::NavigationWorld>(*_loop, *_scenes);
    _contexts = ContextHierarchy::Create(*_scenes);
}

GameRuntime::~GameRuntime() {
    // Scenes first: their contexts and the savegame context hang off the root context.
    _scenes.reset();
    _navigation.reset();
    _physics.reset();
    try {
        _contexts->DisposeRoot();
    } catch (const std::exception& error) {
        Logger::Exception(error, "GameRuntime");
    }
    _contexts.reset();
    _ui->Detach();
    _ui.reset();
    _audioHook->Dispose();
    _audioGuard.reset();
    _audio.reset();
    _render->Detach();
    _loopGuard.reset();
    _loop.reset();
    _render.reset();
}

std::filesystem::path GameRuntime::DefaultContentRoot(const std::filesystem::path& executable) {
    std::error_code error;
    const std::filesystem::path beside =
        std::filesystem::absolute(executable, error).parent_path() / "content";
    if (!error && std::filesystem::is_directory(beside / "scenes", error)) return beside;
#ifdef QF_SOURCE_DIR
    return std::filesystem::path(QF_SOURCE_DIR) / "content";
#else
    return beside;
#endif
}

void GameRuntime::Start() {
    if (_started) throw std::logic_error("The game starts once");
    _started = true;
    engine::scene::Scene& root = _scenes->LoadSceneNow(static_cast<int>(SceneIndex::Root));
    if (auto* initializer = root.FindObjectOfType<GameInitializer>(true)) {
        _startup = initializer->Outcome();
        if (_options.ExtraRootBindings) {
            if (auto* rootContext = root.FindObjectOfType<SceneContext>(true))
                rootContext->AddInstaller(InstallerFrom(_options.ExtraRootBindings));
        }
    } else {
        _startup->Error =
            std::make_exception_ptr(std::runtime_error("The root scene has no GameInitializer"));
    }
}

bool GameRuntime::ShouldStop() const { return _startup->Error != nullptr || _loop->IsQuitRequested(); }

int GameRuntime::RunFrames(int frames) {
    int ran = 0;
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
    return condition();
}

void GameRuntime::RunUntilQuit() {
    while (!ShouldStop()) _loop->RunFrame();
}

void GameRuntime::NotifyQuit() { _loop->NotifyQuit(); }

}  // namespace qf
