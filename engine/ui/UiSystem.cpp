/*
 * Lays out the enabled canvases and keeps the result as flat lists that drawing, raycasts and
 * pointer events read. UpdateLayout rebuilds the lists: sprites first, then each root canvas in
 * sort order through the recursive Walk, then the culling and selectable changes put off until the
 * walk is over. Raycasts read the items from the end, because later items are drawn on top. Once
 * attached, the system runs layout and pointer input in the Input phase, and layout, fades and
 * drawing in the Render phase. _pointer and _pressed carry a press from PointerDown to PointerUp.
 */
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/components/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

namespace {

// Scale applies first, then rotation, then translation, so the product can be multiplied onto the
// parent's matrix.
glm::mat4 LocalMatrix(const scene::Transform& transform) {
    return glm::translate(glm::mat4(1.0f), transform.LocalPosition()) *
           glm::mat4_cast(transform.LocalRotation()) * glm::scale(glm::mat4(1.0f), transform.LocalScale());
}

// Takes all four corners because a turned rectangle can have its extremes at any of them. The
// result is upright, so a turned mask clips to its bounding box.
Rect ScreenBounds(const ScreenMapping& mapping, const Rect& local) {
    const glm::vec2 a = mapping.ToScreen(local.Min());
    const glm::vec2 b = mapping.ToScreen({local.X, local.Y + local.Height});
    const glm::vec2 c = mapping.ToScreen(local.Max());
    const glm::vec2 d = mapping.ToScreen({local.X + local.Width, local.Y});
    return Rect::MinMax(glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d)));
}

// Overlays over camera and world canvases; then layer, order, and the order of enabling.
auto SortKey(const Canvas* canvas) {
    // Sorted ascending, so the highest key is walked last and ends up on top.
    return std::make_tuple(canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0,
                           canvas->SortingLayerId(), canvas->SortingOrder(), canvas->EnableSequence());
}

}  // namespace

// Systems nest: a new one becomes current and remembers the one before it. The initializer reads
// _current before the body replaces it.
UiSystem::UiSystem() : _previous(_current) {
    // Enough for a busy screen; growth beyond happens once.
    _canvases.reserve(16);
    _items.reserve(512);
    _graphics.reserve(512);
    _stateRefreshes.reserve(128);
    _cullChanges.reserve(64);
    _sprites.reserve(64);
    _hovered.reserve(32);
    _nextHovered.reserve(32);
    _current = this;
}

UiSystem::~UiSystem() {
    Detach();
    // Hands back to the previous system when this one is still current, so systems destroyed in
    // reverse order unwind cleanly.
    if (_current == this) _current = _previous;
}

UiSystem& UiSystem::Current() {
    if (!_current) throw std::logic_error("No UiSystem exists");
    return *_current;
}

void UiSystem::Attach(loop::FrameLoop& loop) {
    // Drops the earlier hooks first, so attaching again does not leave this system running twice
    // per frame.
    Detach();
    _loop = &loop;
    // Layout runs before the pointer is processed, so a press is tested against where things are
    // now.
    _hooks.Add(loop.AddHandler(loop::Phase::Input, UiOrder::Events, [this] {
        UpdateLayout();
        if (input::Input::HasCurrent()) {
            const input::Input& input = input::Input::Current();
            ProcessPointer(input.Pointer(), input.ScrollDelta());
        }
    }));
    // A second layout picks up what events and other code changed since the Input phase.
    // AdvanceTime and DrawToImGui both read lists that this layout fills, so it has to come first.
    _hooks.Add(loop.AddHandler(loop::Phase::Render, render::RenderOrder::Ui, [this] {
        UpdateLayout();
        AdvanceTime(_loop->UnscaledDeltaTime(), _loop->DeltaTime());
        DrawToImGui();
    }));
}

void UiSystem::Detach() {
    _hooks.Clear();
    _loop = nullptr;
}

void UiSystem::UpdateLayout() {
    // A handler called from the end of this method may raycast and so come back here. Returning at
    // once keeps the lists from being cleared while they are being read.
    if (_inLayout) return;
    // Cleared however the pass ends, a throwing handler included.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_inLayout};
    _inLayout = true;
    _items.clear();
    _graphics.clear();
    _stateRefreshes.clear();
    _cullChanges.clear();
    _sprites.clear();
    _stats = {};
    _screen = {static_cast<float>(device::Screen::Width()), static_cast<float>(device::Screen::Height())};
    // Without a screen size the pass ends with empty lists, so nothing is drawn or hit.
    if (!(_screen.x > 0 && _screen.y > 0)) return;

    CollectSprites();
    _canvases.clear();
    for (Canvas* canvas : Canvas::Enabled()) {
        // Only root canvases start a walk. One nested below a root is reached from it, and
        // starting there too would list its graphics twice.
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) _canvases.push_back(canvas);
    }
    std::sort(_canvases.begin(), _canvases.end(),
              [](const Canvas* a, const Canvas* b) { return SortKey(a) < SortKey(b); });

    for (std::size_t i = 0; i < _canvases.size(); ++i) {
        Canvas& canvas = *_canvases[i];
        // Has to come before Walk, which starts from the root's rectangle and matrix.
        canvas.UpdateRootLayout(_screen);
        // The identity matrix is a filler: for the root, Walk takes the world matrix from the
        // transform instead.
        Walk(canvas.GetGameObject(), nullptr, glm::mat4(1.0f), WalkState{}, canvas, static_cast<int>(i),
             true);
    }
    _stats.Canvases = static_cast<int>(_canvases.size());
    // Counts the graphics that will be drawn; those outside their clip are counted in Culled.
    _stats.Graphics = static_cast<int>(_items.size());

    // Handlers may move or switch objects, so they run after the walk; what they change shows in
    // the next pass (a pass they ask for meanwhile sees this one).
    for (CullChange& change : _cullChanges) {
        if (Graphic* graphic = change.Target.Get()) graphic->SetCulled(change.Culled);
    }
    for (StateRefresh& refresh : _stateRefreshes) {
        if (Selectable* selectable = refresh.Target.Get()) selectable->RefreshState(refresh.GroupsAllow);
    }
}

render::Camera* UiSystem::SpriteCamera() {
    render::Camera* camera = _spriteCamera.Get();
    // While the cached camera stays active and enabled, the scene is not searched.
    if (camera && camera->IsActiveAndEnabled()) return camera;
    _spriteCamera.Reset();
    if (!scene::SceneManager::HasCurrent()) return nullptr;
    for (render::Camera* candidate : scene::SceneManager::Current().FindObjectsOfType<render::Camera>()) {
        if (!candidate->IsActiveAndEnabled()) continue;
        if (!camera || candidate->Depth() > camera->Depth()) camera = candidate;
    }
    _spriteCamera = camera;
    return camera;
}

void UiSystem::CollectSprites() {
    const auto& enabled = SpriteRenderer::Enabled();
    if (enabled.empty()) return;
    render::Camera* camera = SpriteCamera();
    if (!camera) return;
    for (SpriteRenderer* renderer : enabled) {
        if (!renderer->IsActiveAndEnabled()) continue;
        const glm::mat4 world = renderer->GetTransform().LocalToWorldMatrix();
        const auto origin = camera->WorldToScreenPoint(glm::vec3(world[3]));
        const auto x = camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(1, 0, 0, 1)));
        const auto y = camera->WorldToScreenPoint(glm::vec3(world * glm::vec4(0, 1, 0, 1)));
        // A sprite with a point the camera cannot project is left out of this pass.
        if (!origin || !x || !y) continue;
        SpriteItem& item = _sprites.emplace_back();
        item.Target = renderer;
        item.Mapping.Origin = glm::vec2(*origin);
        // The axes are differences between projected points one unit apart: an origin at (100, 50)
        // and an x point at (140, 50) give AxisX (40, 0), so 40 pixels per unit.
        item.Mapping.AxisX = glm::vec2(*x) - item.Mapping.Origin;
        item.Mapping.AxisY = glm::vec2(*y) - item.Mapping.Origin;
    }
    // std::sort is not stable, so the enable sequence breaks ties and keeps sprites of equal order
    // from swapping between passes.
    std::sort(_sprites.begin(), _sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        return std::make_pair(a.Target->SortingOrder(), a.Target->EnableSequence()) <
               std::make_pair(b.Target->SortingOrder(), b.Target->EnableSequence());
    });
    _stats.Sprites = static_cast<int>(_sprites.size());
}

// Gives the element's mapping, or false when it cannot be placed on the screen. `mapping` is then
// left alone.
bool UiSystem::MapToScreen(const Canvas& canvas, const glm::mat4& world, ScreenMapping& mapping) const {
    if (canvas.IsScreenSpace()) {
        // World units of a screen-space canvas are taken as screen pixels, so the matrix columns
        // are the mapping: column 3 is the origin, columns 0 and 1 the axes.
        mapping.Origin = glm::vec2(world[3]);
        mapping.AxisX = glm::vec2(world[0]);
        mapping.AxisY = glm::vec2(world[1]);
        return true;
    }
    const render::Camera* camera = canvas.WorldCamera();
    // _worldToScreen, when set, replaces the camera altogether; otherwise the canvas needs an
    // active, enabled camera.
    if (!_worldToScreen && !(camera && camera->IsActiveAndEnabled())) return false;
    const auto project = [&](const glm::vec3& point) -> std::optional<glm::vec2> {
        if (_worldToScreen) return _worldToScreen(canvas, point);
        const auto screen = camera->WorldToScreenPoint(point);
        if (!screen) return std::nullopt;
        return glm::vec2(*screen);
    };
    // An element is small next to its distance: one affine map per element is close enough.
    const auto origin = project(glm::vec3(world[3]));
    const auto x = project(glm::vec3(world * glm::vec4(1, 0, 0, 1)));
    const auto y = project(glm::vec3(world * glm::vec4(0, 1, 0, 1)));
    if (!origin || !x || !y) return false;
    mapping.Origin = *origin;
    mapping.AxisX = *x - *origin;
    mapping.AxisY = *y - *origin;
    return true;
}

// Visits depth first and lists an object before its children, so children draw over their parent
// and are hit first. `state` is passed by value: what a group or mask changes reaches its own
// object and descendants but not its siblings.
void UiSystem::Walk(scene::GameObject& object, const Rect* parentRect, const glm::mat4& parentWorld,
                    WalkState state, const Canvas& canvas, int canvasIndex, bool root) {
    if (!object.ActiveSelf()) return;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    // Marks where this object's refreshes start, so they can be dropped or completed below.
    const std::size_t refreshesBefore = _stateRefreshes.size();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* ui = dynamic_cast<UiBehaviour*>(&object.GetComponentAt(i));
        if (!ui) continue;
        switch (ui->Kind()) {
            case UiKind::RectTransform:
                rect = static_cast<RectTransform*>(ui);
                break;
            case UiKind::Graphic:
                // The first enabled graphic counts and later ones on the same object are passed
                // over; the same goes for groups.
                if (!graphic && ui->Enabled()) graphic = static_cast<Graphic*>(ui);
                break;
            case UiKind::CanvasGroup:
                if (!group && ui->Enabled()) group = static_cast<CanvasGroup*>(ui);
                break;
            case UiKind::Mask:
                mask = mask || ui->Enabled();
                break;
            case UiKind::Selectable:
                // `true` is provisional. The group may come after the selectable in the component
                // order, so the real value is filled in after the loop.
                if (ui->IsActiveAndEnabled()) _stateRefreshes.push_back({static_cast<Selectable*>(ui), true});
                break;
            default:
                break;
        }
    }
    // Objects without a layout rectangle end the UI tree there.
    if (!rect) {
        // Takes back the refreshes this object queued. Its children are not visited either.
        _stateRefreshes.resize(refreshesBefore);
        return;
    }

    const Rect local = rect->LayoutFor(root ? nullptr : parentRect);
    // The root reads its full transform chain; below it the matrix is built up on the way down,
    // which saves climbing to the top for each object.
    const glm::mat4 world =
        root ? object.GetTransform().LocalToWorldMatrix() : parentWorld * LocalMatrix(object.GetTransform());

    if (group) {
        // Such a group replaces what came from above instead of combining with it. Under a parent
        // alpha of 0.5, a group alpha of 0.8 gives 0.8 here and 0.4 in the other branch.
        if (group->IgnoreParentGroups()) {
            state.Alpha = group->Alpha();
            state.Interactable = group->Interactable();
            state.BlocksRaycasts = group->BlocksRaycasts();
        } else {
            state.Alpha *= group->Alpha();
            state.Interactable = state.Interactable && group->Interactable();
            state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts();
        }
    }
    // Done after the group is applied, so a group on the same object also governs its selectables.
    for (std::size_t i = refreshesBefore; i < _stateRefreshes.size(); ++i)
        _stateRefreshes[i].GroupsAllow = state.Interactable;

    ScreenMapping mapping;
    const bool visible = MapToScreen(canvas, world, mapping);
    // Comes before the graphic below, so a mask also limits the graphic on its own object. Nested
    // masks intersect, so the clip can shrink on the way down but not grow.
    if (visible && mask) {
        const Rect bounds = ScreenBounds(mapping, local);
        state.Clip = state.Clipped ? state.Clip.Intersect(bounds) : bounds;
        state.Clipped = true;
    }
    if (graphic) {
        // Recorded even when culled or off the screen, so that AdvanceTime keeps its fade running.
        _graphics.push_back(graphic);
        if (visible) {
            const bool culled = state.Clipped && !state.Clip.Overlaps(ScreenBounds(mapping, local));
            // Queued on a change of state and not on each pass. A graphic that cannot be mapped
            // keeps its old flag.
            if (culled != graphic->IsCulled()) _cullChanges.push_back({graphic, culled});
            if (culled) {
                ++_stats.Culled;
            } else {
                DrawItem& item = _items.emplace_back();
                item.Target = graphic;
                item.LocalRect = local;
                item.Mapping = mapping;
                item.Alpha = state.Alpha;
                item.Clipped = state.Clipped;
                item.Clip = state.Clip;
                item.Raycastable = graphic->RaycastTarget() && state.BlocksRaycasts;
                item.CanvasIndex = canvasIndex;
            }
        }
    }

    const scene::Transform& transform = object.GetTransform();
    // Children are visited even when this object is culled or cannot be mapped, since they may lie
    // outside its rectangle.
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        Walk(transform.GetChild(i).GetGameObject(), &local, world, state, canvas, canvasIndex, false);
}

// The list holds plain pointers from the last layout, so call this right after UpdateLayout,
// before objects can be destroyed.
void UiSystem::AdvanceTime(float unscaledDelta, float scaledDelta) {
    for (Graphic* graphic : _graphics) graphic->AdvanceFade(unscaledDelta, scaledDelta);
}

void UiSystem::Draw(const UiDrawContext& context) const {
    if (!context.List) return;
    // Sprites go first, so they lie below all canvas graphics whatever their sorting order.
    for (const SpriteItem& sprite : _sprites) sprite.Target->Draw(context, sprite.Mapping);
    for (const DrawItem& item : _items) {
        if (item.Clipped) {
            // The upper screen edge becomes the smaller list y. With a screen height of 100 and a
            // scale of 1, a clip at Y 20 with height 30 spans list y 50 to 80.
            const glm::vec2 min = context.ToList({item.Clip.X, item.Clip.Y + item.Clip.Height});
            const glm::vec2 max = context.ToList({item.Clip.X + item.Clip.Width, item.Clip.Y});
            // `true` intersects with the clip already on the list. Each push needs the pop below,
            // or the clip would carry over to later items.
            context.List->PushClipRect({min.x, min.y}, {max.x, max.y}, true);
            item.Target->Draw(context, item);
            context.List->PopClipRect();
        } else {
            item.Target->Draw(context, item);
        }
    }
}

void UiSystem::DrawToImGui() const {
    render::ImGuiLayer* layer = render::ImGuiLayer::Current();
    if (!layer || !layer->InFrame() || (_items.empty() && _sprites.empty())) return;
    UiDrawContext context;
    context.List = layer->BackgroundDrawList();
    context.Font = layer->UiFont();
    context.ScreenHeight = _screen.y;
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    // ToList divides by this scale, so a zero or negative one is replaced by 1.
    context.FramebufferScale = {scale.x > 0 ? scale.x : 1.0f, scale.y > 0 ? scale.y : 1.0f};
    Draw(context);
}

// Returns the topmost hit, reading from the end of the list. It uses the last layout as it stands,
// so callers that need fresh positions run UpdateLayout first.
scene::GameObject* UiSystem::RaycastLast(glm::vec2 screenPoint) const {
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        const DrawItem& item = *it;
        if (!item.Raycastable) continue;
        // The part of a graphic outside its mask is not drawn, so it must not take hits either.
        if (item.Clipped && !item.Clip.Contains(screenPoint)) continue;
        glm::vec2 local;
        if (!item.Mapping.ToLocal(screenPoint, local)) continue;
        if (item.Target->HitsLocalPoint(local, item.LocalRect)) return &item.Target->GetGameObject();
    }
    return nullptr;
}

scene::GameObject* UiSystem::Raycast(glm::vec2 screenPoint) {
    UpdateLayout();
    return RaycastLast(screenPoint);
}

// Applies the same tests as RaycastLast but gathers all hits, topmost first. A change to the hit
// rules belongs in both loops, or events and this list will disagree.
void UiSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    UpdateLayout();
    results.clear();
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        const DrawItem& item = *it;
        if (!item.Raycastable) continue;
        if (item.Clipped && !item.Clip.Contains(screenPoint)) continue;
        glm::vec2 local;
        if (!item.Mapping.ToLocal(screenPoint, local)) continue;
        if (item.Target->HitsLocalPoint(local, item.LocalRect))
            results.push_back({&item.Target->GetGameObject(), item.Target, item.CanvasIndex});
    }
}

// The hovered set is the object and all its ancestors, and events go to the difference between the
// old and new sets. Moving from one child to its sibling exits the first and enters the second,
// while their shared parent hears nothing. Null exits everything.
void UiSystem::UpdateHover(scene::GameObject* current) {
    _nextHovered.clear();
    for (scene::Transform* at = current ? &current->GetTransform() : nullptr; at; at = at->Parent())
        _nextHovered.emplace_back(at->GetGameObject());
    const auto contains = [](const std::vector<scene::Handle<scene::GameObject>>& list,
                             scene::GameObject* object) {
        for (const auto& entry : list) {
            if (entry.Get() == object) return true;
        }
        return false;
    };
    for (const auto& old : _hovered) {
        scene::GameObject* object = old.Get();
        // Objects destroyed since the last update come back null and are skipped.
        if (object && !contains(_nextHovered, object))
            ExecuteOn<IPointerExitHandler>(object,
                                           [this](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
    }
    for (const auto& next : _nextHovered) {
        scene::GameObject* object = next.Get();
        if (object && !contains(_hovered, object))
            ExecuteOn<IPointerEnterHandler>(object,
                                            [this](IPointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
    }
    // Swapping keeps the storage of both lists for the next update.
    _hovered.swap(_nextHovered);
}

// Leaves the positions alone, because PointerMove takes its next delta from Position.
void UiSystem::ResetPress() {
    _pointer.PointerPress.Reset();
    _pointer.RawPointerPress.Reset();
    _pointer.PointerDrag.Reset();
    _pointer.Dragging = false;
    _pointer.EligibleForClick = false;
    _pressed = false;
}

void UiSystem::PointerDown(glm::vec2 screenPoint) {
    // A press still under way is finished at its last position first, so its handlers get their
    // release before the new press begins.
    if (_pressed) PointerUp(_pointer.Position);
    UpdateLayout();
    _lastClicked.Reset();
    _pointer.Position = screenPoint;
    _pointer.PressPosition = screenPoint;
    _pointer.Delta = {0, 0};
    _pointer.Used = false;
    _pointer.Dragging = false;
    // Holds until a drag takes the press away from its control in ProcessDrag.
    _pointer.EligibleForClick = true;
    _pressed = true;

    scene::GameObject* current = RaycastLast(screenPoint);
    _pointer.PointerCurrent = current;
    UpdateHover(current);

    scene::GameObject* pressed = FindEventHandler<IPointerDownHandler>(current);
    if (pressed) {
        ExecuteOn<IPointerDownHandler>(pressed,
                                       [this](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    } else {
        // Without a handler for the press itself, the click handler is remembered instead;
        // otherwise PointerUp would have nothing to match and a control that handles just clicks
        // could not be clicked.
        pressed = FindEventHandler<IPointerClickHandler>(current);
    }
    _pointer.PointerPress = pressed;
    _pointer.RawPointerPress = current;

    // Looked up apart from the pressed object, so the two may differ, as with a button inside a
    // scrolling area.
    scene::GameObject* drag = FindEventHandler<IDragHandler>(current);
    _pointer.PointerDrag = drag;
    if (drag) {
        ExecuteOn<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_pointer); });
    }
}

void UiSystem::PointerMove(glm::vec2 screenPoint) {
    // Must come before Position is overwritten, as it needs the old value.
    _pointer.Delta = screenPoint - _pointer.Position;
    _pointer.Position = screenPoint;
    // Without a press only the position is tracked: hover follows a pressed pointer.
    if (!_pressed) return;
    UpdateLayout();
    scene::GameObject* current = RaycastLast(screenPoint);
    _pointer.PointerCurrent = current;
    UpdateHover(current);
    ProcessDrag();
}

void UiSystem::ProcessDrag() {
    scene::GameObject* drag = _pointer.PointerDrag.Get();
    if (!drag) return;
    // Measured from where the press began and not from the last move, so slow movement adds up:
    // with a threshold of 10, steps of 4 in one direction start the drag at the third, at 12.
    if (!_pointer.Dragging && glm::length(_pointer.Position - _pointer.PressPosition) >= _dragThreshold) {
        ExecuteOn<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
        // Set after the begin handler has run, which therefore still sees Dragging as false.
        _pointer.Dragging = true;
    }
    if (!_pointer.Dragging) return;
    scene::GameObject* pressed = _pointer.PointerPress.Get();
    // Clearing PointerPress below makes this happen once per drag; later moves find no pressed
    // object and go straight to OnDrag.
    if (pressed && pressed != drag) {
        // The drag wins: the pressed control lets go and will not click.
        ExecuteOn<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
        _pointer.EligibleForClick = false;
        _pointer.PointerPress.Reset();
        _pointer.RawPointerPress.Reset();
    }
    // Looked up again, because the handlers above may have destroyed the dragged object.
    if (scene::GameObject* stillDragged = _pointer.PointerDrag.Get())
        ExecuteOn<IDragHandler>(stillDragged, [this](IDragHandler& h) { h.OnDrag(_pointer); });
}

void UiSystem::PointerUp(glm::vec2 screenPoint) {
    if (!_pressed) return;
    // Delivers the last stretch of movement first, so a drag gets its final OnDrag, or even
    // starts, before the release.
    if (screenPoint != _pointer.Position) PointerMove(screenPoint);
    UpdateLayout();
    scene::GameObject* current = RaycastLast(screenPoint);
    _pointer.PointerCurrent = current;

    scene::GameObject* pressed = _pointer.PointerPress.Get();
    if (pressed)
        ExecuteOn<IPointerUpHandler>(pressed, [this](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
    scene::GameObject* clickHandler = FindEventHandler<IPointerClickHandler>(current);
    // Read again after the up handler, which may have destroyed the pressed object.
    pressed = _pointer.PointerPress.Get();
    // A click needs press and release to resolve to the same handler: sliding off a control before
    // letting go cancels it.
    if (pressed && pressed == clickHandler && _pointer.EligibleForClick) {
        // Recorded before the handler runs, so it is already set if the handler asks for it.
        _lastClicked = pressed;
        ExecuteOn<IPointerClickHandler>(pressed,
                                        [this](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    scene::GameObject* drag = _pointer.PointerDrag.Get();
    // A drag target that never passed the threshold got no begin event, so it gets no end event.
    if (drag && _pointer.Dragging)
        ExecuteOn<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    // Clears the press before the hover exits go out, so exit handlers see a pointer with nothing
    // pressed.
    ResetPress();
    // A finger that lifts hovers nothing.
    UpdateHover(nullptr);
}

void UiSystem::Tap(glm::vec2 screenPoint) {
    PointerDown(screenPoint);
    PointerUp(screenPoint);
}

// Works without a press and leaves hover and the pointer position untouched.
void UiSystem::Scroll(glm::vec2 screenPoint, glm::vec2 delta) {
    UpdateLayout();
    scene::GameObject* current = RaycastLast(screenPoint);
    scene::GameObject* handler = FindEventHandler<IScrollHandler>(current);
    if (!handler) return;
    _pointer.ScrollDelta = delta;
    ExecuteOn<IScrollHandler>(handler, [this](IScrollHandler& h) { h.OnScroll(_pointer); });
    // Cleared again so that later events do not carry an old scroll.
    _pointer.ScrollDelta = {0, 0};
}

// Replays one frame of input in the order down, move, up, so a press and release within the same
// frame still make a full click or drag.
void UiSystem::ProcessPointer(const input::PointerState& pointer, glm::vec2 scrollDelta) {
    // Before the first layout _screen may be unset, so the device height stands in for it.
    const float height = _screen.y > 0 ? _screen.y : static_cast<float>(device::Screen::Height());
    const glm::vec2 position = input::Input::ToBottomLeft(pointer.Position, height);
    // Uses the position where the press happened, which may differ from the current one. A fast
    // swipe thus starts at its true origin and the next line supplies the movement.
    if (pointer.WentDown) PointerDown(input::Input::ToBottomLeft(pointer.DownPosition, height));
    if (_pressed && position != _pointer.Position && (pointer.Held || pointer.WentUp)) PointerMove(position);
    if (pointer.WentUp) PointerUp(position);
    // Keeps the position fresh between presses without sending events.
    if (!_pressed) _pointer.Position = position;
    if (scrollDelta != glm::vec2(0)) Scroll(position, scrollDelta);
}

}  // namespace engine::ui
