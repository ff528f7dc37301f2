/*
 * Turns local rectangles and sprite shapes into ImGui draw-list calls. Points go from local units
 * through ScreenMapping to bottom-left screen pixels, then through UiDrawContext to top-left list
 * coordinates, so y flips on the way. DrawSprite folds both steps into one SpriteFrame and maps
 * the points of its shapes with that. Upright rectangles use ImGui's rectangle fill; turned ones,
 * circles and polygons are filled through FillConvex.
 */
#include "engine/ui/UiDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine::ui {

namespace {

constexpr int kEllipseSegments = 40;
constexpr float kTwoPi = 6.28318530718f;

// Sprite units to draw-list coordinates: P0 + x × Ux + y × Uy (sprite y points down).
struct SpriteFrame {
    ImVec2 P0;
    ImVec2 Ux;
    ImVec2 Uy;

    ImVec2 At(float x, float y) const { return {P0.x + x * Ux.x + y * Uy.x, P0.y + x * Ux.y + y * Uy.y}; }
    ImVec2 At(glm::vec2 p) const { return At(p.x, p.y); }
    // An exact test: a quarter turn fails it too, as Ux.y and Uy.x are then not zero, and takes
    // the polygon path.
    bool AxisAligned() const { return Ux.y == 0 && Uy.x == 0; }
};

float Length(ImVec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

ImVec2 ToIm(glm::vec2 v) { return {v.x, v.y}; }

render::Color Multiply(const render::Color& a, const render::Color& b) { return a * b; }

// May reverse the caller's array in place. The sum is twice the signed area: (0,0), (1,0), (1,1),
// (0,1) gives 2, which is clockwise with y down, so that order stays.
void FillConvex(ImDrawList& list, ImVec2* points, int count, ImU32 color) {
    float area = 0;
    for (int i = 0; i < count; ++i) {
        const ImVec2& a = points[i];
        const ImVec2& b = points[(i + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    // ImGui's anti-aliased fill wants clockwise outlines in its y-down space.
    if (area < 0) std::reverse(points, points + count);
    list.AddConvexPolyFilled(points, count, color);
}

struct UnitCircle {
    glm::vec2 points[kEllipseSegments];
    UnitCircle() {
        for (int i = 0; i < kEllipseSegments; ++i) {
            const float angle = kTwoPi * static_cast<float>(i) / kEllipseSegments;
            points[i] = {std::cos(angle), std::sin(angle)};
        }
    }
};

// The unit circle is computed on the first call and reused. The radius goes through both frame
// axes, so a circle in an unevenly stretched sprite comes out as an ellipse.
void Ellipse(const SpriteFrame& frame, glm::vec2 center, float radius, ImVec2 (&points)[kEllipseSegments]) {
    static const UnitCircle circle;
    for (int i = 0; i < kEllipseSegments; ++i) points[i] = frame.At(center + radius * circle.points[i]);
}

}  // namespace

// Solves the two equations of ToScreen for x and y by Cramer's rule. With Origin (10, 10), AxisX
// (2, 0) and AxisY (0, 4), screen (14, 18) has determinant 8 and offset (4, 8), which gives local
// (2, 2). On failure `local` is left as it was.
bool ScreenMapping::ToLocal(glm::vec2 screen, glm::vec2& local) const {
    const float determinant = AxisX.x * AxisY.y - AxisY.x * AxisX.y;
    if (std::abs(determinant) < 1e-12f) return false;
    const glm::vec2 d = screen - Origin;
    local = {(d.x * AxisY.y - AxisY.x * d.y) / determinant, (AxisX.x * d.y - d.x * AxisX.y) / determinant};
    return true;
}

float ScreenMapping::ScaleX() const { return std::sqrt(AxisX.x * AxisX.x + AxisX.y * AxisX.y); }

std::uint32_t ToImColor(const render::Color& color) {
    const auto channel = [](float value) {
        // Clamping keeps a channel from spilling into its neighbours in the packed value; adding
        // 0.5 rounds to nearest, so 0.5 becomes 128.
        return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return IM_COL32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

void ListCorners(const UiDrawContext& context, const ScreenMapping& mapping, const Rect& rect,
                 glm::vec2 (&out)[4]) {
    const glm::vec2 min = rect.Min();
    const glm::vec2 max = rect.Max();
    out[0] = context.ToList(mapping.ToScreen({min.x, min.y}));
    out[1] = context.ToList(mapping.ToScreen({min.x, max.y}));
    out[2] = context.ToList(mapping.ToScreen({max.x, max.y}));
    out[3] = context.ToList(mapping.ToScreen({max.x, min.y}));
}

void DrawFilledRect(const UiDrawContext& context, const ScreenMapping& mapping, const Rect& rect,
                    const render::Color& color) {
    // The negated comparison also turns away a NaN alpha, which a plain `<= 0` would let through.
    if (!context.List || !(color.a > 0)) return;
    const ImU32 packed = ToImColor(color);
    glm::vec2 corners[4];
    ListCorners(context, mapping, rect, corners);
    if (mapping.IsAxisAligned()) {
        // Upper left and lower right are opposite corners; min and max put them in order even when
        // a negative scale mirrors the rectangle.
        const glm::vec2 min = glm::min(corners[1], corners[3]);
        const glm::vec2 max = glm::max(corners[1], corners[3]);
        context.List->AddRectFilled(ToIm(min), ToIm(max), packed);
        return;
    }
    ImVec2 points[4] = {ToIm(corners[0]), ToIm(corners[1]), ToIm(corners[2]), ToIm(corners[3])};
    FillConvex(*context.List, points, 4, packed);
}

void DrawSprite(const UiDrawContext& context, const ScreenMapping& mapping, const Rect& rect,
                const Sprite& sprite, const render::Color& tint, float unitScale) {
    if (!context.List || !(tint.a > 0) || !(sprite.Size.x > 0) || !(sprite.Size.y > 0)) return;
    ImDrawList& list = *context.List;
    // Sprite point (0, 0) is the top left, and local y points up, so the frame starts at the
    // rectangle's upper edge.
    const glm::vec2 topLeft = context.ToList(mapping.ToScreen({rect.X, rect.Y + rect.Height}));
    // Axes are directions: they take the scale and y flip of ToList but not its ScreenHeight
    // offset.
    const glm::vec2 listAxisX{mapping.AxisX.x / context.FramebufferScale.x,
                              -mapping.AxisX.y / context.FramebufferScale.y};
    const glm::vec2 listAxisY{mapping.AxisY.x / context.FramebufferScale.x,
                              -mapping.AxisY.y / context.FramebufferScale.y};
    // List units per sprite unit: a rectangle 100 wide showing a sprite 50 wide doubles the local
    // axis. The minus on the next line turns y over, as sprite y points down.
    const glm::vec2 ux = listAxisX * (rect.Width / sprite.Size.x);
    const glm::vec2 uy = -listAxisY * (rect.Height / sprite.Size.y);
    const SpriteFrame frame{ToIm(topLeft), ToIm(ux), ToIm(uy)};
    // Corner roundings and strokes: stretched with the sprite, or fixed in local units.
    const float stretch = std::min(Length(frame.Ux), Length(frame.Uy));
    const float detail = unitScale > 0
                             ? unitScale * std::sqrt(listAxisX.x * listAxisX.x + listAxisX.y * listAxisX.y)
                             : stretch;

    for (const SpriteShape& shape : sprite.Shapes) {
        const render::Color color = Multiply(shape.Color, tint);
        if (!(color.a > 0)) continue;
        const ImU32 packed = ToImColor(color);
        switch (shape.ShapeKind) {
            case SpriteShape::Kind::Rect: {
                // The two points are opposite corners and may come in either order.
                const glm::vec2 a = shape.Points[0];
                const glm::vec2 b = shape.Points[1];
                if (frame.AxisAligned()) {
                    const ImVec2 p = frame.At(a);
                    const ImVec2 q = frame.At(b);
                    list.AddRectFilled({std::min(p.x, q.x), std::min(p.y, q.y)},
                                       {std::max(p.x, q.x), std::max(p.y, q.y)}, packed,
                                       shape.Rounding * detail);
                } else {
                    // AddRectFilled draws upright rectangles, so a turned one is built from its
                    // four mapped corners.
                    ImVec2 points[4] = {frame.At(a.x, a.y), frame.At(b.x, a.y), frame.At(b.x, b.y),
                                        frame.At(a.x, b.y)};
                    FillConvex(list, points, 4, packed);
                }
                break;
            }
            case SpriteShape::Kind::Circle: {
                ImVec2 points[kEllipseSegments];
                Ellipse(frame, shape.Center, shape.Radius, points);
                FillConvex(list, points, kEllipseSegments, packed);
                break;
            }
            case SpriteShape::Kind::Ring: {
                ImVec2 points[kEllipseSegments];
                Ellipse(frame, shape.Center, shape.Radius, points);
                list.AddPolyline(points, kEllipseSegments, packed, ImDrawFlags_Closed,
                                 shape.Thickness * detail);
                break;
            }
            case SpriteShape::Kind::Polygon:
            case SpriteShape::Kind::Polyline: {
                ImVec2 points[SpriteShape::kMaxPoints];
                // Capped at the size of the stack array above, so further points are not drawn.
                const int count = static_cast<int>(std::min(shape.Points.size(), SpriteShape::kMaxPoints));
                for (int i = 0; i < count; ++i)
                    points[i] = frame.At(shape.Points[static_cast<std::size_t>(i)]);
                if (shape.ShapeKind == SpriteShape::Kind::Polygon) {
                    FillConvex(list, points, count, packed);
                } else {
                    list.AddPolyline(points, count, packed,
                                     shape.Closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                                     shape.Thickness * detail);
                }
                break;
            }
        }
    }
}

}  // namespace engine::ui
