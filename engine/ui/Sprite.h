#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"

namespace engine::ui {

// One filled or stroked figure of a sprite, in the sprite's own units (origin top left, +y down,
// as icons are drawn on paper). Rect: Points[0] and Points[1] are two opposite corners.
// Circle and Ring: Center and Radius. Polygon: a convex outline. Polyline: open unless Closed.
struct SpriteShape {
    enum class Kind : unsigned char { Rect, Circle, Ring, Polygon, Polyline };

    // Enough for the icons; the atlas loader refuses more.
    static constexpr std::size_t kMaxPoints = 64;

    Kind ShapeKind = Kind::Rect;
    render::Color Color{1, 1, 1, 1};
    std::vector<glm::vec2> Points;
    glm::vec2 Center{0, 0};
    float Radius = 0;
    // Ring, Polyline.
    float Thickness = 1;
    // Rect corners.
    float Rounding = 0;
    bool Closed = false;
};

// A picture the UI draws into a rectangle: vector shapes rather than pixels, so icons stay sharp
// at every canvas scale and the game ships no image files. Size is the sprite's native size in
// canvas units (and the frame its shapes are drawn in).
struct Sprite {
    std::string Sheet;
    std::string Name;
    glm::vec2 Size{1, 1};
    float PixelsPerUnit = 100;
    std::vector<SpriteShape> Shapes;

    float Aspect() const { return Size.y > 0 ? Size.x / Size.y : 1.0f; }
};

}  // namespace engine::ui
