#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace engine::ui {

// An axis-aligned rectangle: the position of its lower-left corner and its size. UI space has
// +y up, like screen points with the origin at the bottom left.
struct Rect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Size() const { return {Width, Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Edges included, so a point on the border of two touching widgets hits both.
    bool Contains(glm::vec2 point) const {
        return point.x >= X && point.y >= Y && point.x <= X + Width && point.y <= Y + Height;
    }
    bool Overlaps(const Rect& other) const {
        return other.X < X + Width && other.X + other.Width > X && other.Y < Y + Height &&
               other.Y + other.Height > Y;
    }
    Rect Intersect(const Rect& other) const {
        const glm::vec2 min{std::max(X, other.X), std::max(Y, other.Y)};
        const glm::vec2 max{std::min(X + Width, other.X + other.Width),
                            std::min(Y + Height, other.Y + other.Height)};
        return MinMax(min, {std::max(min.x, max.x), std::max(min.y, max.y)});
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
