#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

// What the UI pass needs to know about a component without a chain of casts per object.
enum class UiKind : unsigned char {
    RectTransform,
    Canvas,
    CanvasScaler,
    CanvasGroup,
    Graphic,
    Mask,
    Selectable,
    Other,
};

// Base of every UI component.
class UiBehaviour : public scene::Component {
  public:
    UiKind Kind() const noexcept { return _kind; }

  protected:
    explicit UiBehaviour(UiKind kind) noexcept : _kind(kind) {}

  private:
    UiKind _kind;
};

}  // namespace engine::ui
