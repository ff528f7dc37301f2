#pragma once

#include "engine/scene/FieldList.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

// Clips the graphics below it to its rectangle (its screen bounds): outside they are neither
// drawn nor hit, and a graphic wholly outside is culled. Scroll views put one on the viewport.
class RectMask2D final : public UiBehaviour {
  public:
    RectMask2D() : UiBehaviour(UiKind::Mask) {}
};

}  // namespace engine::ui
