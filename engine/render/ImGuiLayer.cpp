/*
 * Owns an ImGui context from font baking to shutdown and runs its frames: NewFrame, filling of the
 * draw lists, then Render. AttachWindow adds the SDL and OpenGL backends, and later calls test
 * `_window` to choose between GL work and the CPU-only path. `_inFrame` keeps the order, so draw
 * lists are handed out only while a frame is open. Layers chain through `_previous`, and because
 * ImGui has a single current context, methods that use its global state select their own first.
 */
#include "engine/render/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/device/Console.h"

namespace engine::render {

namespace {

// Latin-1 plus the punctuation texts use (dashes, quotes, the ellipsis, the bullet).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0};

// An unreadable file and an empty one both give an empty result, which the constructor answers
// with the built-in font.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

ImGuiLayer::ImGuiLayer(ImGuiLayerOptions options) : _previous(_current) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini next to wherever the game was started.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;

    _fontData = ReadFile(options.FontFile);
    if (!_fontData.empty()) {
        ImFontConfig config;
        // Both fonts are baked from the one `_fontData` buffer. An atlas that owned it would free
        // memory belonging to the vector, so the vector has to stay untouched while the atlas
        // lives.
        config.FontDataOwnedByAtlas = false;
        const int bytes = static_cast<int>(_fontData.size());
        _debugFont = io.Fonts->AddFontFromMemoryTTF(_fontData.data(), bytes, options.DebugFontSize, &config,
                                                    kGlyphRanges);
        _uiFont = io.Fonts->AddFontFromMemoryTTF(_fontData.data(), bytes, options.UiFontSize, &config,
                                                 kGlyphRanges);
        _fontLoaded = _debugFont && _uiFont;
    }
    if (!_fontLoaded) {
        device::Console::Error("Cannot load the font '" + options.FontFile + "'; using the built-in font");
        // One of the two sizes may have been added before the other failed; clearing leaves the
        // atlas with the default font alone.
        io.Fonts->Clear();
        _debugFont = io.Fonts->AddFontDefault();
        _uiFont = _debugFont;
    }
    io.FontDefault = _debugFont;
    // Baked here and not left to a backend, so that glyph sizes are known to MeasureText without a
    // window.
    io.Fonts->Build();
    _current = this;
}

// Textures go first, while `_window` still tells DestroyTexture whether GL names are involved;
// DetachWindow returns early when headless and would leave them listed. If a newer layer is
// current, it stays current.
ImGuiLayer::~ImGuiLayer() {
    while (!_textures.empty()) DestroyTexture(reinterpret_cast<void*>(_textures.back()));
    DetachWindow();
    ImGui::DestroyContext(_context);
    if (_current == this) _current = _previous;
    if (_current) ImGui::SetCurrentContext(_current->_context);
}

void ImGuiLayer::AttachWindow(SDL_Window* window, void* glContext) {
    // A second attach is ignored, as the backends must be initialised once per context.
    if (_window) return;
    ImGui::SetCurrentContext(_context);
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    _window = window;
}

void ImGuiLayer::DetachWindow() {
    if (!_window) return;
    // GL names die with the context; stand-ins would not mean anything to a later window either.
    while (!_textures.empty()) DestroyTexture(reinterpret_cast<void*>(_textures.back()));
    ImGui::SetCurrentContext(_context);
    // An open frame is closed without being drawn, since its draw data could no longer reach the
    // window.
    if (_inFrame) {
        ImGui::EndFrame();
        _inFrame = false;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    _window = nullptr;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!_window) return false;
    ImGui::SetCurrentContext(_context);
    return ImGui_ImplSDL2_ProcessEvent(&event);
}

bool ImGuiLayer::WantsPointer() const {
    ImGui::SetCurrentContext(_context);
    return ImGui::GetIO().WantCaptureMouse;
}

void ImGuiLayer::NewFrame(glm::vec2 displaySize, float deltaTime) {
    ImGui::SetCurrentContext(_context);
    // A frame that was never rendered is ended and its contents dropped; ImGui does not allow two
    // NewFrame calls without an end between them.
    if (_inFrame) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui refuses a frame without time passing; a paused or first frame still needs one.
    if (_window) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // Written as a negation so that NaN is replaced too, not just zero and negative values.
        if (!(io.DeltaTime > 0)) io.DeltaTime = 1.0f / 60;
    } else {
        io.DisplaySize = ImVec2(std::max(0.0f, displaySize.x), std::max(0.0f, displaySize.y));
        io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60;
    }
    ImGui::NewFrame();
    _inFrame = true;
}

// Headless frames also go through ImGui::Render, which ends them and builds the draw data; only
// the GL drawing is left out. Without an open frame this does nothing.
void ImGuiLayer::Render() {
    if (!_inFrame) return;
    ImGui::SetCurrentContext(_context);
    ImGui::Render();
    _inFrame = false;
    if (_window) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImDrawList* ImGuiLayer::BackgroundDrawList() const {
    if (!_inFrame) return nullptr;
    ImGui::SetCurrentContext(_context);
    return ImGui::GetBackgroundDrawList();
}

ImDrawList* ImGuiLayer::ForegroundDrawList() const {
    if (!_inFrame) return nullptr;
    ImGui::SetCurrentContext(_context);
    return ImGui::GetForegroundDrawList();
}

glm::vec2 ImGuiLayer::MeasureText(std::string_view text, float size) const {
    if (text.empty() || !(size > 0)) return {0, 0};
    // FLT_MAX sets no width limit and a wrap width of 0 turns wrapping off, so only line breaks in
    // the text start a new line.
    const ImVec2 measured =
        _uiFont->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return {measured.x, measured.y};
}

void* ImGuiLayer::CreateTexture(std::span<const std::uint8_t> rgba, glm::ivec2 size) {
    // Each side is widened before multiplying, so large sizes do not overflow int. A 2x3 image
    // must bring exactly 2 * 3 * 4 = 24 bytes.
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        throw std::invalid_argument("CreateTexture: " + std::to_string(rgba.size()) + " bytes are not " +
                                    std::to_string(size.x) + "x" + std::to_string(size.y) + " RGBA pixels");
    }
    std::uintptr_t id = 0;
    if (_window) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows are tightly packed, and this holds whatever alignment earlier GL code left set.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        id = name;
    } else {
        // Counting starts at 1, so a headless texture is never a null pointer.
        id = _nextHeadlessTexture++;
    }
    _textures.push_back(id);
    return reinterpret_cast<void*>(id);
}

void ImGuiLayer::DestroyTexture(void* texture) {
    const auto id = reinterpret_cast<std::uintptr_t>(texture);
    auto it = std::find(_textures.begin(), _textures.end(), id);
    // Null, unknown or already destroyed textures end here. The erase below is also what lets the
    // loops in the destructor and DetachWindow finish.
    if (it == _textures.end()) return;
    _textures.erase(it);
    if (_window) {
        const auto name = static_cast<GLuint>(id);
        glDeleteTextures(1, &name);
    }
}

}  // namespace engine::render
