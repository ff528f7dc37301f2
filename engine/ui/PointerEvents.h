#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine::ui {

// What a pointer event handler learns. Positions are screen pixels, origin bottom left.
struct PointerEventData {
    glm::vec2 Position{0, 0};
    glm::vec2 PressPosition{0, 0};
    // Since the previous event of this pointer.
    glm::vec2 Delta{0, 0};
    glm::vec2 ScrollDelta{0, 0};
    // The topmost object under the pointer, whether or not it handles anything.
    scene::Handle<scene::GameObject> PointerCurrent;
    // The object that took the press (a down or click handler), and the one hit when pressing.
    scene::Handle<scene::GameObject> PointerPress;
    scene::Handle<scene::GameObject> RawPointerPress;
    scene::Handle<scene::GameObject> PointerDrag;
    bool Dragging = false;
    // Cleared once a drag starts elsewhere: the release is then no click.
    bool EligibleForClick = false;
    // A handler may set it to tell the event system it consumed the event.
    bool Used = false;
};

// The handlers: a component that implements one receives the event when it is active and
// enabled and its object is the first from the hit object upwards that handles that event.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// The first active and enabled component of `object` that implements Handler, or null.
template <class Handler>
Handler* FindHandlerOn(const scene::GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        scene::Component& component = object.GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(&component)) return handler;
    }
    return nullptr;
}

// The object from `object` upwards whose component handles the event, or null.
template <class Handler>
scene::GameObject* FindEventHandler(scene::GameObject* object) {
    for (scene::Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
        if (FindHandlerOn<Handler>(at->GetGameObject())) return &at->GetGameObject();
    }
    return nullptr;
}

// Calls every handler of the event on `object` (not its parents); false when none.
template <class Handler, class Call>
bool ExecuteOn(scene::GameObject* object, Call&& call) {
    if (!object) return false;
    bool handled = false;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        scene::Component& component = object->GetComponentAt(i);
        if (!component.IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(&component)) {
            call(*handler);
            handled = true;
            // A handler may have destroyed or disabled the object.
            if (object->IsDestroyed()) break;
        }
    }
    return handled;
}

}  // namespace engine::ui
