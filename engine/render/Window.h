#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine::render {

// The default window: a 540×960 portrait, shrunk to keep its 9:16 shape inside `usable` (the
// display's usable bounds) with a margin for the title bar.
glm::ivec2 FitPortraitWindowSize(glm::ivec2 usable, glm::ivec2 preferred = {540, 960});

struct WindowOptions {
    std::string Title = "Quiet Floors";
    // Zero: the fitted portrait default.
    glm::ivec2 Size{0, 0};
    bool VSync = true;
    bool Hidden = false;
};

// An SDL window with an OpenGL 3.3 core context, current on the thread that opened it.
class Window {
  public:
    // Null, after a warning on the console, when there is no display or no such context.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const noexcept { return _window; }
    void* GlContext() const noexcept { return _context; }

    glm::ivec2 Size() const;          // points
    glm::ivec2 DrawableSize() const;  // pixels
    bool IsMinimised() const;
    bool HasVSync() const noexcept { return _vsync; }

    void Minimise();
    void Swap();

  private:
    Window(SDL_Window* window, void* context, bool vsync)
        : _window(window), _context(context), _vsync(vsync) {}

    SDL_Window* _window;
    void* _context;
    bool _vsync;
};

}  // namespace engine::render
