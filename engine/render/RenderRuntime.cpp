/*
 * Ties a window, renderer, ImGui layer and input to a frame loop through handlers that run at
 * fixed orders in its Input and Render phases. The constructor decides between windowed and
 * headless, and later code tells the two apart by whether _window is set. Window events change
 * _focus in the Input phase; ApplyWindowState then passes the outcome to the screen size and the
 * loop. The Render phase skips drawing the scene and swapping while minimised.
 */
#include "engine/render/RenderRuntime.h"

#include <SDL.h>

#include <thread>

#include "engine/device/AppBackground.h"
#include "engine/device/Console.h"
#include "engine/input/SdlInputSource.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlPlatform.h"

namespace engine::render {

namespace {

bool IsPointerPress(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_MOUSEWHEEL;
}

}  // namespace

RenderRuntime::RenderRuntime(RuntimeOptions options)
    : _options(std::move(options)),
      _previousWidth(device::Screen::Width()),
      _previousHeight(device::Screen::Height()),
      _previousInsets(device::Screen::Insets()) {
    if (_options.SafeArea) device::Screen::SetInsets(*_options.SafeArea);
    if (!_options.Headless) _window = Window::Open(_options.Window);
    _gui = std::make_unique<ImGuiLayer>(_options.Gui);
    if (_window) {
        // A renderer that fails to start drops the window too, so the code below takes the
        // headless path and never sees a window without a renderer.
        try {
            _renderer =
                std::make_unique<GlRenderer>([window = _window.get()] { return window->DrawableSize(); });
        } catch (const std::exception& error) {
            device::Console::Warning(std::string("Cannot draw with OpenGL, running headless: ") +
                                     error.what());
            _window.reset();
        }
    }
    if (_window) {
        _gui->AttachWindow(_window->Handle(), _window->GlContext());
        _platform = std::make_unique<SdlPlatform>(_window->Handle());
        _sdlInput = std::make_unique<input::SdlInputSource>(_input);
        ApplyWindowState();
    } else {
        auto null =
            std::make_unique<NullRenderer>(glm::ivec2(device::Screen::Width(), device::Screen::Height()));
        _nullRenderer = null.get();
        _renderer = std::move(null);
    }
}

// Takes things down from user to owner: SdlPlatform's background handler and the renderer's size
// callback both hold raw window pointers, so they go before the window. The screen's old size and
// insets come back after that.
RenderRuntime::~RenderRuntime() {
    Detach();
    _sdlInput.reset();
    _platform.reset();
    if (_gui) _gui->DetachWindow();
    _gui.reset();
    _renderer.reset();
    _window.reset();
    device::Screen::SetSize(_previousWidth, _previousHeight);
    device::Screen::SetInsets(_previousInsets);
}

void RenderRuntime::Attach(loop::FrameLoop& loop) {
    if (_loop == &loop) return;
    Detach();
    _loop = &loop;
    // Starting from the loop's own values makes ApplyWindowState pass on just what differs from
    // the window's state.
    _appliedPaused = loop.IsPaused();
    _appliedFocused = loop.IsFocused();
    if (_window) ApplyWindowState();
    _hooks.Add(loop.AddHandler(loop::Phase::Input, input::InputOrder::Pump, [this] { PumpEvents(); }));
    _hooks.Add(_input.Attach(loop));
    _hooks.Add(loop.AddHandler(loop::Phase::Input, GuiFrameOrder, [this] {
        _gui->NewFrame(
            {static_cast<float>(device::Screen::Width()), static_cast<float>(device::Screen::Height())},
            _loop->RealDeltaTime());
    }));
    _hooks.Add(loop.AddHandler(loop::Phase::Render, RenderOrder::Collect, [this] { _world.Collect(); }));
    _hooks.Add(loop.AddHandler(loop::Phase::Render, RenderOrder::Scene, [this] {
        if (_nullRenderer)
            _nullRenderer->SetDrawableSize({device::Screen::Width(), device::Screen::Height()});
        // Collecting still runs while minimised, and so does the ImGui render, which has to close
        // the frame begun in the Input phase.
        if (!_minimised) _renderer->Render(_world.List());
    }));
    _hooks.Add(loop.AddHandler(loop::Phase::Render, RenderOrder::Gui, [this] { _gui->Render(); }));
    _hooks.Add(loop.AddHandler(loop::Phase::Render, RenderOrder::Present, [this] { Present(); }));

    if (!_window) {
        // Headless there is nothing to minimise: going to the background is just the pause.
        auto previous = device::AppBackground::SetHandler([&loop] { loop.SetPaused(true); });
        // The handler refers to the loop, so the loop has to live until Detach disposes this hook
        // and puts the earlier handler back.
        _hooks.Add(rx::Disposable::Create([previous = std::move(previous)]() mutable {
            device::AppBackground::SetHandler(std::move(previous));
        }));
    }
}

void RenderRuntime::Detach() {
    _hooks.Clear();
    // Detaching between the Input and Render phases leaves an ImGui frame open with no handler
    // left to end it.
    if (_gui && _gui->InFrame()) _gui->Render();
    _loop = nullptr;
}

bool RenderRuntime::RequestScreenshot(const std::filesystem::path& file, std::optional<std::uint64_t> frame) {
    if (!_renderer->CanReadPixels()) {
        device::Console::Error("Cannot write the screenshot '" + file.string() +
                               "': running headless, there is no renderer. Run with a display (for example "
                               "under xvfb-run) and without --headless.");
        _screenshotStatus = ScreenshotStatus::Failed;
        return false;
    }
    _screenshotFile = file;
    _screenshotFrame = frame;
    _screenshotStatus = ScreenshotStatus::Pending;
    return true;
}

void RenderRuntime::PumpEvents() {
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        _gui->ProcessEvent(event);
        switch (event.type) {
            case SDL_QUIT:
                if (_loop) _loop->RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _focus.SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _focus.SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        _focus.SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        _focus.SetMinimised(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (_loop) _loop->RequestQuit();
                        break;
                    default:
                        break;
                }
                break;
            default:
                // A press on a debug window belongs to ImGui, not to the game.
                if (IsPointerPress(event) && _gui->WantsPointer()) break;
                // Releases and moves get here even over a debug window, so the game also learns of
                // a button let go there.
                _sdlInput->HandleEvent(event);
                break;
        }
    }
    // Applied once after the queue is drained, so focus lost and regained within one batch never
    // reaches the loop.
    ApplyWindowState();
}

void RenderRuntime::ApplyWindowState() {
    _minimised = _window->IsMinimised();
    _focus.SetMinimised(_minimised);
    const glm::ivec2 drawable = _window->DrawableSize();
    // A minimised window is 0×0 to the game, which skips layout then.
    if (_minimised) {
        device::Screen::SetSize(0, 0);
    } else {
        device::Screen::SetSize(drawable.x, drawable.y);
    }
    // The two sizes differ on a high-DPI display, where an 800×600 window may have 1600×1200
    // pixels.
    _sdlInput->SetWindowSize(_window->Size(), drawable);
    if (!_loop) return;
    // Compares with the value last passed on, not with the loop's own, so a pause set elsewhere
    // stands until the window's state changes.
    if (_focus.Focused() != _appliedFocused) {
        _appliedFocused = _focus.Focused();
        _loop->SetFocused(_appliedFocused);
    }
    if (_focus.Paused() != _appliedPaused) {
        _appliedPaused = _focus.Paused();
        _loop->SetPaused(_appliedPaused);
    }
}

void RenderRuntime::TakeScreenshotIfDue() {
    if (_screenshotStatus != ScreenshotStatus::Pending || !_loop || _minimised) return;
    // With frame 120, the first frame numbered 120 or more that is not minimised is taken, so
    // minimising at 120 only delays the picture. The test is for presence, so frame 0 is a valid
    // request.
    const bool due = _screenshotFrame ? _loop->FrameCount() >= *_screenshotFrame : _loop->IsQuitRequested();
    if (!due) return;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0, 0};
    const bool written = _renderer->ReadPixels(pixels, size) && WritePng(_screenshotFile, size, pixels);
    _screenshotStatus = written ? ScreenshotStatus::Written : ScreenshotStatus::Failed;
    if (written) {
        device::Console::Info("Screenshot written to " + _screenshotFile.string());
    } else {
        device::Console::Error("Cannot write the screenshot '" + _screenshotFile.string() + "'");
    }
}

void RenderRuntime::Present() {
    if (!_window) return;
    // Runs before the swap, since the back buffer's contents are undefined afterwards.
    TakeScreenshotIfDue();
    if (!_minimised) _window->Swap();
    // Without vsync nothing holds the loop back; keep it near the display rate instead of spinning.
    const auto now = std::chrono::steady_clock::now();
    // A rate of zero or less turns the limit off and keeps it out of the division below.
    if ((!_window->HasVSync() || _minimised) && _options.FallbackFrameRate > 0) {
        const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / _options.FallbackFrameRate));
        // At 60 a frame lasts about 16.7 ms, so arriving 10 ms after the last present sleeps about
        // 6.7 ms.
        if (now < _lastPresent + frame) std::this_thread::sleep_for(_lastPresent + frame - now);
    }
    // Read again after the sleep, so a late frame is not made up for by shortening the next.
    _lastPresent = std::chrono::steady_clock::now();
}

}  // namespace engine::render
