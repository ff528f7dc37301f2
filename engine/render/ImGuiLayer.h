#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

struct ImDrawList;
struct ImFont;
struct ImGuiContext;
struct SDL_Window;
union SDL_Event;

namespace engine::render {

struct ImGuiLayerOptions {
    std::string FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The UI font is baked large so big texts stay sharp; the debug panel's is the default font.
    float UiFontSize = 48;
    float DebugFontSize = 18;
};

// The ImGui context: the font atlas, and per frame the draw lists the UI toolkit fills and the
// real windows of the debug panel. Without a window it still measures text and runs frames, so
// headless layout and the UI's CPU side behave as windowed.
class ImGuiLayer {
  public:
    explicit ImGuiLayer(ImGuiLayerOptions options = {});
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // The layer last constructed and still alive; null when there is none.
    static ImGuiLayer* Current() noexcept { return _current; }

    // Windowed: draws through SDL and OpenGL 3. The GL context must be current.
    void AttachWindow(SDL_Window* window, void* glContext);
    void DetachWindow();
    bool HasWindow() const noexcept { return _window != nullptr; }

    // True when ImGui used the event (a click on a debug window).
    bool ProcessEvent(const SDL_Event& event);
    // Whether the pointer is over an ImGui window, where game input should not see it.
    bool WantsPointer() const;

    // `displaySize` and `deltaTime` only matter headless; the SDL backend reads the window.
    void NewFrame(glm::vec2 displaySize, float deltaTime);
    // Ends the frame and, windowed, draws it over whatever was drawn before.
    void Render();
    bool InFrame() const noexcept { return _inFrame; }

    // Valid between NewFrame and Render.
    ImDrawList* BackgroundDrawList() const;
    ImDrawList* ForegroundDrawList() const;

    ImFont* UiFont() const noexcept { return _uiFont; }
    ImFont* DebugFont() const noexcept { return _debugFont; }
    // Width and height of `text` at `size` pixels in the UI font; lines break at '\n'. Empty text
    // measures 0×0.
    glm::vec2 MeasureText(std::string_view text, float size) const;
    // True when the DejaVu font loaded (else ImGui's built-in font stands in).
    bool HasFontFile() const noexcept { return _fontLoaded; }

    ImGuiContext* Context() const noexcept { return _context; }

    // A texture for draw-list images (sprite atlases): RGBA rows, top row first. Headless the id
    // is a stand-in that draw lists record but nothing draws. Destroyed with the layer at the latest.
    void* CreateTexture(std::span<const std::uint8_t> rgba, glm::ivec2 size);
    void DestroyTexture(void* texture);

  private:
    static inline ImGuiLayer* _current = nullptr;

    ImGuiLayer* _previous;
    ImGuiContext* _context = nullptr;
    std::vector<char> _fontData;
    ImFont* _uiFont = nullptr;
    ImFont* _debugFont = nullptr;
    SDL_Window* _window = nullptr;
    std::vector<std::uintptr_t> _textures;
    std::uintptr_t _nextHeadlessTexture = 1;
    bool _fontLoaded = false;
    bool _inFrame = false;
};

}  // namespace engine::render
