#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Screen.h"
#include "engine/di/Container.h"
#include "engine/loop/FrameLoop.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/SystemOverlay.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/context/ContextHierarchy.h"

namespace qf {

struct GameRuntimeOptions {
    // True: never open a window. False: a window when there is a display, else headless.
    bool Headless = true;
    // Headless, every clock advances by this much per frame.
    double FixedDeltaTime = 1.0 / 60.0;
    // Headless, frames follow the real clock and are paced like the window's instead of running
    // back to back on the virtual clock (FixedDeltaTime then goes unused).
    bool HeadlessRealTime = false;
    // The folder holding scenes/, templates/, config/ and localization/.
    std::filesystem::path ContentRoot;
    std::optional<engine::device::SafeAreaInsets> SafeArea;
    // Bindings added to the root context after the authored ones, for tests and tools.
    std::function<void(engine::di::Container&)> ExtraRootBindings;
};

// The engine and the game of one process: the frame loop, window or headless renderer, sound,
// UI, the scene manager with the four scenes and the context hierarchy over it. Start loads the
// root scene, whose GameInitializer then starts the game. The data folder, the preferences, the
// device id and the outside services are chosen by the caller before Start.
//
// Teardown ends the scenes (and with them the scene and savegame contexts) before the root
// context, so nothing outlives the context it hangs off.
class GameRuntime {
  public:
    explicit GameRuntime(GameRuntimeOptions options);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // content/ next to the executable when it exists, else the source tree's.
    static std::filesystem::path DefaultContentRoot(const std::filesystem::path& executable);

    // Loads the root scene at once; the start-up runs from the next frame on. Throws
    // engine::scene::ContentError for a broken root scene.
    void Start();

    // Runs up to `frames` frames, fewer when a quit is requested or the start-up fails. Returns
    // how many ran.
    int RunFrames(int frames);
    // Frames until the condition holds after a frame, at most `maxFrames`; true when it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    void RunUntilQuit();
    // Announces the quit (the savegame is written on it) once.
    void NotifyQuit();

    bool IsHeadless() const { return _render->IsHeadless(); }
    // The start-up's outcome; empty before Start.
    const StartupOutcome& Startup() const { return *_startup; }
    std::exception_ptr StartupError() const { return _startup->Error; }

    engine::loop::FrameLoop& Loop() { return *_loop; }
    engine::render::RenderRuntime& Render() { return *_render; }
    // Null when headless.
    engine::render::SystemOverlay* SystemOverlay() { return _systemOverlay.get(); }
    engine::ui::UiSystem& Ui() { return *_ui; }
    engine::scene::SceneManager& Scenes() { return *_scenes; }
    engine::physics::PhysicsWorld& Physics() { return *_physics; }
    engine::navigation::NavigationWorld& Navigation() { return *_navigation; }
    ContextHierarchy& Contexts() { return *_contexts; }
    // Null until the start-up has run the root context.
    std::shared_ptr<engine::di::Container> RootContainer() const { return _contexts->RootContainer(); }

  private:
    static constexpr const char* kTestAdScreenTemplate = "templates/ads/TestAdScreen.json";

    // The local ad network's test ads and banner drawn over the game.
    void ShowLocalAdsInTheWindow();
    bool ShouldStop() const;

    GameRuntimeOptions _options;
    std::unique_ptr<engine::render::RenderRuntime> _render;
    std::unique_ptr<engine::loop::FrameLoop> _loop;
    std::unique_ptr<engine::loop::FrameLoop::CurrentGuard> _loopGuard;
    std::shared_ptr<engine::audio::AudioSystem> _audio;
    std::unique_ptr<engine::audio::AudioSystem::CurrentGuard> _audioGuard;
    engine::rx::DisposablePtr _audioHook;
    std::unique_ptr<engine::ui::UiSystem> _ui;
    std::unique_ptr<engine::scene::SceneManager> _scenes;
    std::unique_ptr<engine::physics::PhysicsWorld> _physics;
    std::unique_ptr<engine::navigation::NavigationWorld> _navigation;
    std::shared_ptr<ContextHierarchy> _contexts;
    std::shared_ptr<StartupOutcome> _startup = std::make_shared<StartupOutcome>();
    engine::rx::DisposablePtr _notifications;
    std::unique_ptr<engine::render::SystemOverlay> _systemOverlay;
    bool _started = false;
};

}  // namespace qf
