/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Open brings up SDL
 * video, sets the context attributes, picks a size, then creates the window and the context. A
 * failure at any of these creation steps logs a warning and yields null, so callers have to handle
 * running without a window. The other methods are thin calls on the SDL handle.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/device/Console.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::render {

namespace {

// Room for the title bar and the desktop's panels.
constexpr float kScreenMargin = 0.9f;

// SDL's video stays up for the rest of the process once a window opened: closing the display
// unloads the GL driver, which leaks its worker threads' state on every unload.
bool InitVideo() {
#if defined(__SANITIZE_ADDRESS__)
    // SDL's D-Bus connection keeps a buffer that D-Bus never frees.
    __lsan::ScopedDisabler dbusAllocations;
#endif
    // A failed start leaves this false, so the next Open tries again; after a success SDL is not
    // asked again.
    static bool ready = false;
    if (!ready) ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return ready;
}

}  // namespace

glm::ivec2 FitPortraitWindowSize(glm::ivec2 usable, glm::ivec2 preferred) {
    // Without usable bounds the scale would come out zero or negative, so the preferred size is
    // returned as it is.
    if (usable.x <= 0 || usable.y <= 0) return preferred;
    // One factor for both axes keeps the shape, and the 1 stops the window from growing past the
    // preferred size. For 1366×768 usable, the height gives 768 * 0.9 / 960 = 0.72, the smallest
    // of the three, so 540×960 becomes 388×691.
    const float scale =
        std::min({1.0f, static_cast<float>(usable.x) * kScreenMargin / static_cast<float>(preferred.x),
                  static_cast<float>(usable.y) * kScreenMargin / static_cast<float>(preferred.y)});
    return {std::max(1, static_cast<int>(std::floor(static_cast<float>(preferred.x) * scale))),
            std::max(1, static_cast<int>(std::floor(static_cast<float>(preferred.y) * scale)))};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (!InitVideo()) {
        device::Console::Warning(std::string("No display, running headless: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    glm::ivec2 size = options.Size;
    if (size.x <= 0 || size.y <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // A failed query becomes empty bounds, which makes FitPortraitWindowSize fall back to its
        // preferred size.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        size = FitPortraitWindowSize({usable.w, usable.h});
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window) {
        device::Console::Warning(std::string("Cannot open a window, running headless: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        device::Console::Warning(std::string("No OpenGL 3.3 core context, running headless: ") +
                                 SDL_GetError());
        // No Window object owns the handle yet, so it is released here by hand.
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // The flag is true only if vsync was asked for and the driver accepted it.
    const bool vsync = options.VSync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.VSync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(window, context, vsync));
}

Window::~Window() {
    // The context goes first, while the window it was created for still exists.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0, 0};
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

bool Window::IsMinimised() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0; }

void Window::Minimise() { SDL_MinimizeWindow(_window); }

void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace engine::render
