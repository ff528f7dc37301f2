#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

struct ImDrawList;
struct ImFont;

namespace engine::ui {

class Graphic;

// Where a graphic's local space lands on the screen: local (x, y) is at
// Origin + x × AxisX + y × AxisY, in screen pixels with the origin at the bottom left.
struct ScreenMapping {
    glm::vec2 Origin{0, 0};
    glm::vec2 AxisX{1, 0};
    glm::vec2 AxisY{0, 1};

    glm::vec2 ToScreen(glm::vec2 local) const { return Origin + local.x * AxisX + local.y * AxisY; }
    // False when the mapping is degenerate (a zero scale).
    bool ToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool IsAxisAligned() const { return AxisX.y == 0 && AxisY.x == 0; }
    // Screen pixels per local unit along x.
    float ScaleX() const;
};

// One graphic of the UI pass, in draw order.
struct DrawItem {
    Graphic* Target = nullptr;
    Rect LocalRect;
    ScreenMapping Mapping;
    // The product of the canvas groups above it.
    float Alpha = 1;
    bool Clipped = false;
    Rect Clip;  // screen pixels, when Clipped
    // Raycast target, groups block raycasts, not culled.
    bool Raycastable = false;
    int CanvasIndex = 0;
};

// The draw list a UI pass draws into and how screen pixels map to its coordinates.
struct UiDrawContext {
    ImDrawList* List = nullptr;
    const ImFont* Font = nullptr;
    float ScreenHeight = 0;
    glm::vec2 FramebufferScale{1, 1};

    // Screen pixels (bottom-left origin) to draw-list coordinates (top-left origin, points).
    glm::vec2 ToList(glm::vec2 screen) const {
        return {screen.x / FramebufferScale.x, (ScreenHeight - screen.y) / FramebufferScale.y};
    }
};

std::uint32_t ToImColor(const render::Color& color);

// The four corners of a local rectangle in draw-list coordinates: lower left, upper left,
// upper right, lower right.
void ListCorners(const UiDrawContext& context, const ScreenMapping& mapping, const Rect& rect,
                 glm::vec2 (&out)[4]);

// Fills a local rectangle with a colour.
void DrawFilledRect(const UiDrawContext& context, const ScreenMapping& mapping, const Rect& rect,
                    const render::Color& color);

// Draws the sprite's shapes into a local rectangle, each shape's colour multiplied by `tint`.
// `unitScale` > 0 draws corner roundings and line widths at that many local units per sprite
// unit instead of stretching them with the rectangle (sliced images).
void DrawSprite(const UiDrawContext& context, const ScreenMapping& mapping, const Rect& rect,
                const Sprite& sprite, const render::Color& tint, float unitScale = 0);

}  // namespace engine::ui
