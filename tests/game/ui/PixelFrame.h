#pragma once

// A frame read back from the window, and the region and colour tests the GL tests judge it by:
// regions and tolerances, not exact bytes, so font hinting and driver rounding cannot break them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiSystem.h"

namespace qf::pixeltesting {

struct Rgb {
    int r, g, b;
};

inline bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline bool Bright(Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

inline engine::render::Color ColorOf(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

inline auto NearTo(Rgb colour, int tolerance) {
    return [colour, tolerance](Rgb c) { return Near(c, colour, tolerance); };
}
inline auto DiffersFrom(Rgb colour, int tolerance) {
    return [colour, tolerance](Rgb c) { return !Near(c, colour, tolerance); };
}

// Screen pixels, origin at the bottom left, max exclusive.
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
    // A square of `half` pixels each side of a point.
    static Region Around(glm::vec2 point, int half) {
        const int x = static_cast<int>(point.x);
        const int y = static_cast<int>(point.y);
        return {x - half, y - half, x + half + 1, y + half + 1};
    }
};

class Frame {
  public:
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0, 0};

    Rgb At(int x, int yFromBottom) const {
        const int row = size.y - 1 - yFromBottom;
        const auto offset =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) *
            4;
        return {pixels[offset], pixels[offset + 1], pixels[offset + 2]};
    }

    // Pixels of the region (clipped to the frame) that pass the test.
    int Count(Region region, const std::function<bool(Rgb)>& test) const {
        int count = 0;
        for (int y = std::max(0, region.y0); y < std::min(size.y, region.y1); ++y)
            for (int x = std::max(0, region.x0); x < std::min(size.x, region.x1); ++x)
                if (test(At(x, y))) ++count;
        return count;
    }
};

// Where a local rectangle of a drawn UI item lands on the screen, shrunk by `inset` a side.
inline Region LocalRegion(const engine::ui::DrawItem& item, const engine::ui::Rect& local, int inset) {
    const glm::vec2 a = item.Mapping.ToScreen(local.Min());
    const glm::vec2 b = item.Mapping.ToScreen(local.Max());
    return {static_cast<int>(std::min(a.x, b.x)) + inset, static_cast<int>(std::min(a.y, b.y)) + inset,
            static_cast<int>(std::max(a.x, b.x)) - inset, static_cast<int>(std::max(a.y, b.y)) - inset};
}

// The screen rectangle of a graphic in the UI's last pass; empty when it was not drawn.
inline Region RegionOf(const engine::ui::UiSystem& ui, const engine::ui::Graphic* graphic, int inset = 0) {
    for (const engine::ui::DrawItem& item : ui.DrawOrder()) {
        if (item.Target == graphic) return LocalRegion(item, item.LocalRect, inset);
    }
    return {};
}

}  // namespace qf::pixeltesting
