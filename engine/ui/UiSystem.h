#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDraw.h"

namespace engine::input {
struct PointerState;
}

namespace engine::loop {
class FrameLoop;
}

namespace engine::scene {
class GameObject;
}

namespace engine::render {
class Camera;
}

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;
class SpriteRenderer;

// Where the UI pass sits in the loop's Input phase: after the input is gathered and the ImGui
// frame has started, before Update, so click handlers run in the frame of the click.
namespace UiOrder {
inline constexpr int Events = -100;
}

struct RaycastResult {
    scene::GameObject* GameObject = nullptr;
    Graphic* Target = nullptr;
    int CanvasIndex = 0;
};

struct UiStats {
    int Canvases = 0;
    int Graphics = 0;
    int Culled = 0;
    int Sprites = 0;
};

// The UI's frame: lays out every enabled root canvas for the screen, hit-tests the pointer in
// reverse draw order and sends the pointer events (enter, exit, down, up, click, drag, scroll)
// to the handlers, and draws the canvases into the ImGui background draw list. Headless it does
// the same except the drawing, so tests press buttons through the very same hit testing.
//
// Pointer handling follows touch: the object under a pressed pointer is hovered, nothing is
// hovered while no pointer is down. A press that turns into a drag of a scroll view (10 pixels
// by default) is released without a click. A minimised (0×0) screen gets no layout, no hits and
// no drawing. Main thread only; a steady frame allocates nothing.
class UiSystem {
  public:
    // Screen point of a world point of a world-space canvas; nullopt behind the camera. Without
    // one, each world-space canvas is seen through its own camera, and without that it is laid
    // out but neither drawn nor hit.
    using WorldToScreen =
        std::function<std::optional<glm::vec2>(const Canvas& canvas, const glm::vec3& world)>;

    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system created last and still alive. Throws std::logic_error if there is none.
    static UiSystem& Current();
    static bool HasCurrent() noexcept { return _current != nullptr; }

    // Input phase (UiOrder::Events): a layout pass and the pointer of input::Input::Current().
    // Render phase (render::RenderOrder::Ui): a layout pass, the frame's fades, and drawing into
    // the current ImGui layer when it is in a frame. One loop at a time; Detach unhooks.
    void Attach(loop::FrameLoop& loop);
    void Detach();

    // One layout pass for the current screen size (device::Screen).
    void UpdateLayout();
    // Colour fades of the graphics of the last pass.
    void AdvanceTime(float unscaledDelta, float scaledDelta);
    // Draws the last pass.
    void Draw(const UiDrawContext& context) const;
    // Into the current ImGui layer's background draw list, when it is in a frame.
    void DrawToImGui() const;

    // A frame of primary-pointer state (positions with the origin at the top left).
    void ProcessPointer(const input::PointerState& pointer, glm::vec2 scrollDelta);
    // Single pointer events at screen points (origin at the bottom left).
    void PointerDown(glm::vec2 screenPoint);
    void PointerMove(glm::vec2 screenPoint);
    void PointerUp(glm::vec2 screenPoint);
    // Down and up at once.
    void Tap(glm::vec2 screenPoint);
    void Scroll(glm::vec2 screenPoint, glm::vec2 delta);

    // The topmost raycast target at the point (after a fresh layout), or null.
    scene::GameObject* Raycast(glm::vec2 screenPoint);
    // Every raycast target at the point, topmost first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);

    // The object that took the last click; null when the last press made no click.
    scene::GameObject* LastClicked() const { return _lastClicked.Get(); }
    const PointerEventData& Pointer() const noexcept { return _pointer; }
    bool IsPointerDown() const noexcept { return _pressed; }

    float DragThreshold() const noexcept { return _dragThreshold; }
    void SetDragThreshold(float pixels) noexcept { _dragThreshold = pixels; }
    void SetWorldToScreen(WorldToScreen worldToScreen) { _worldToScreen = std::move(worldToScreen); }

    // The last pass, in draw order.
    const std::vector<DrawItem>& DrawOrder() const noexcept { return _items; }
    const UiStats& Stats() const noexcept { return _stats; }

  private:
    struct WalkState {
        float Alpha = 1;
        bool Interactable = true;
        bool BlocksRaycasts = true;
        bool Clipped = false;
        Rect Clip;
    };

    struct StateRefresh {
        scene::Handle<Selectable> Target;
        bool GroupsAllow = true;
    };

    struct CullChange {
        scene::Handle<Graphic> Target;
        bool Culled = false;
    };

    struct SpriteItem {
        SpriteRenderer* Target = nullptr;
        ScreenMapping Mapping;
    };

    void Walk(scene::GameObject& object, const Rect* parentRect, const glm::mat4& parentWorld,
              WalkState state, const Canvas& canvas, int canvasIndex, bool root);
    bool MapToScreen(const Canvas& canvas, const glm::mat4& world, ScreenMapping& mapping) const;
    void CollectSprites();
    render::Camera* SpriteCamera();
    scene::GameObject* RaycastLast(glm::vec2 screenPoint) const;
    void UpdateHover(scene::GameObject* current);
    void ProcessDrag();
    void ResetPress();

    static inline UiSystem* _current = nullptr;
    UiSystem* _previous;

    loop::FrameLoop* _loop = nullptr;
    rx::CompositeDisposable _hooks;
    WorldToScreen _worldToScreen;

    glm::vec2 _screen{0, 0};
    std::vector<Canvas*> _canvases;
    std::vector<DrawItem> _items;
    std::vector<Graphic*> _graphics;
    std::vector<StateRefresh> _stateRefreshes;
    std::vector<CullChange> _cullChanges;
    std::vector<SpriteItem> _sprites;
    scene::Handle<render::Camera> _spriteCamera;
    UiStats _stats;
    bool _inLayout = false;

    PointerEventData _pointer;
    bool _pressed = false;
    std::vector<scene::Handle<scene::GameObject>> _hovered;
    std::vector<scene::Handle<scene::GameObject>> _nextHovered;
    scene::Handle<scene::GameObject> _lastClicked;
    float _dragThreshold = 10;
};

}  // namespace engine::ui
