#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/FocusPause.h"
#include "engine/render/IRenderer.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Window.h"
#include "engine/rx/CompositeDisposable.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::input {
class SdlInputSource;
}

namespace engine::render {

class NullRenderer;
class SdlPlatform;

// Where the runtime's steps sit in the loop's Render phase; UI drawing goes between Scene and Gui.
namespace RenderOrder {
inline constexpr int Collect = -1000;
inline constexpr int Scene = 0;
inline constexpr int Ui = 500;
inline constexpr int Gui = 1000;
inline constexpr int Present = 2000;
}  // namespace RenderOrder

// Where the ImGui frame starts in the Input phase: after the input is gathered.
inline constexpr int GuiFrameOrder = -500;

struct RuntimeOptions {
    // True: never open a window. False: open one if there is a display, else run headless.
    bool Headless = false;
    WindowOptions Window;
    ImGuiLayerOptions Gui;
    // Insets of a simulated notched phone (--safe-area).
    std::optional<device::SafeAreaInsets> SafeArea;
    // Frames per second when vsync does not hold the loop back (Xvfb) or the window is minimised.
    float FallbackFrameRate = 60;
};

enum class ScreenshotStatus { None, Pending, Written, Failed };

// The window, renderer, ImGui and input of one run, windowed or headless, hooked into a frame
// loop: the Input phase drains the window's events, gathers the input and starts the ImGui frame;
// the Render phase collects the render world, draws it, draws ImGui, takes a requested
// screenshot and presents. While it lives its input and render world are the current ones.
class RenderRuntime {
  public:
    explicit RenderRuntime(RuntimeOptions options = {});
    ~RenderRuntime();
    RenderRuntime(const RenderRuntime&) = delete;
    RenderRuntime& operator=(const RenderRuntime&) = delete;

    bool IsHeadless() const noexcept { return _window == nullptr; }

    // One loop at a time; Detach (or destruction) removes the hooks.
    void Attach(loop::FrameLoop& loop);
    void Detach();

    // Writes a PNG of frame `frame` (the loop's frame count), or with no frame of the frame in which
    // a quit is requested. Headless there is no renderer: logs the reason and returns false.
    bool RequestScreenshot(const std::filesystem::path& file, std::optional<std::uint64_t> frame);
    ScreenshotStatus Screenshot() const noexcept { return _screenshotStatus; }

    IRenderer& Renderer() noexcept { return *_renderer; }
    RenderWorld& World() noexcept { return _world; }
    input::Input& Input() noexcept { return _input; }
    // Headless tests and the autoplay bot drive the pointer through this.
    input::ScriptedInput& Script() noexcept { return _script; }
    ImGuiLayer& Gui() noexcept { return *_gui; }
    // Null when headless.
    render::Window* GetWindow() noexcept { return _window.get(); }

  private:
    void PumpEvents();
    void ApplyWindowState();
    void Present();
    void TakeScreenshotIfDue();

    RuntimeOptions _options;
    int _previousWidth;
    int _previousHeight;
    device::SafeAreaInsets _previousInsets;

    std::unique_ptr<render::Window> _window;
    std::unique_ptr<IRenderer> _renderer;
    NullRenderer* _nullRenderer = nullptr;
    std::unique_ptr<ImGuiLayer> _gui;
    std::unique_ptr<SdlPlatform> _platform;
    RenderWorld _world;
    input::Input _input;
    input::ScriptedInput _script{_input};
    std::unique_ptr<input::SdlInputSource> _sdlInput;
    RenderWorld::CurrentGuard _currentWorld{_world};
    input::Input::CurrentGuard _currentInput{_input};

    loop::FrameLoop* _loop = nullptr;
    rx::CompositeDisposable _hooks;
    FocusPause _focus;
    bool _appliedPaused = false;
    bool _appliedFocused = true;
    bool _minimised = false;

    std::filesystem::path _screenshotFile;
    std::optional<std::uint64_t> _screenshotFrame;
    ScreenshotStatus _screenshotStatus = ScreenshotStatus::None;
    std::chrono::steady_clock::time_point _lastPresent{};
};

}  // namespace engine::render
