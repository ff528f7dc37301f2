/*
 * Draws a cover rectangle with a soft-edged elliptical opening as one hand-built triangle mesh in
 * the ImGui draw list. The opening's world corners are brought into the cover's local space,
 * giving a centre and two radii. From that centre, rays fan out counter-clockwise, each adding
 * three vertices, and triangles join neighbouring rays. The helpers find where a ray leaves the
 * rectangle and which corner lies between two rays. With no active opening, or an alpha of zero, a
 * plain filled rectangle is drawn instead.
 */
#include "engine/ui/SoftMask.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr int kSegments = 64;
constexpr float kTwoPi = 6.28318530718f;

// How far along `direction` from `centre` (inside the rectangle) its edge lies.
float ToEdge(const Rect& rect, glm::vec2 centre, glm::vec2 direction) {
    float distance = std::numeric_limits<float>::max();
    const glm::vec2 min = rect.Min();
    const glm::vec2 max = rect.Max();
    for (int axis = 0; axis < 2; ++axis) {
        // Each axis offers the distance to the side the ray heads for, and the nearer one wins; a
        // zero component is skipped, which avoids dividing by zero.
        if (direction[axis] > 0) distance = std::min(distance, (max[axis] - centre[axis]) / direction[axis]);
        if (direction[axis] < 0) distance = std::min(distance, (min[axis] - centre[axis]) / direction[axis]);
    }
    // A centre outside the rectangle can give a negative distance, which becomes zero.
    return std::max(distance, 0.0f);
}

// Which edge of the rectangle a point on it lies on: 0 right, 1 top, 2 left, 3 bottom.
int EdgeOf(const Rect& rect, glm::vec2 point) {
    const glm::vec2 min = rect.Min();
    const glm::vec2 max = rect.Max();
    const std::array<float, 4> gaps{std::abs(max.x - point.x), std::abs(max.y - point.y),
                                    std::abs(point.x - min.x), std::abs(point.y - min.y)};
    // On a tie the lowest number wins, so a point exactly on the top right corner counts as right,
    // 0.
    return static_cast<int>(std::min_element(gaps.begin(), gaps.end()) - gaps.begin());
}

// The corner passed going counter-clockwise from edge `edge` to the next one.
glm::vec2 CornerAfter(const Rect& rect, int edge) {
    switch (edge) {
        case 0:
            return rect.Max();
        case 1:
            return {rect.X, rect.Y + rect.Height};
        case 2:
            return rect.Min();
        default:
            return {rect.X + rect.Width, rect.Y};
    }
}

}  // namespace

void SoftMask::DescribeFields(scene::FieldList<SoftMask>& fields) {
    DescribeGraphicFields(fields);
    fields.Add("_opening", &SoftMask::_opening)
        .Add("alpha", &SoftMask::_alpha)
        .Add("softness", &SoftMask::_softness);
}

// Local points pass through the item's mapping and then the context's list conversion, so the
// shape is worked out wholly in local units.
void SoftMask::Draw(const UiDrawContext& context, const DrawItem& item) const {
    const render::Color cover = DrawColor(item);
    if (!(cover.a > 0) || !context.List) return;
    const Rect& rect = item.LocalRect;
    const RectTransform* opening = _opening.Get();
    const float open = std::clamp(_alpha, 0.0f, 1.0f);
    if (!opening || !(open > 0) || !opening->GetGameObject().ActiveInHierarchy()) {
        DrawFilledRect(context, item.Mapping, rect, cover);
        return;
    }

    // The opening in the cover's own space, through the world.
    const scene::Transform& own = GetTransform();
    // Taking bounds over all four corners means a rotated opening yields the ellipse of its
    // bounding box in the cover's axes.
    const auto corners = opening->GetWorldCorners();
    glm::vec2 min(std::numeric_limits<float>::max());
    glm::vec2 max(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : corners) {
        const glm::vec2 local(own.InverseTransformPoint(corner));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 radius = (max - min) * 0.5f;
    const float halfSoft = std::max(_softness, 0.0f) * 0.5f;

    render::Color inside = cover;
    // Scales the cover's own alpha: a cover at 0.8 with the opening at 0.25 leaves 0.6 inside.
    inside.a *= 1.0f - open;
    const ImU32 coverColour = ToImColor(cover);
    const ImU32 insideColour = ToImColor(inside);
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    const auto list = [&](glm::vec2 local) {
        const glm::vec2 at = context.ToList(item.Mapping.ToScreen(local));
        return ImVec2(at.x, at.y);
    };

    // Per direction: the inner edge of the soft band, its outer edge and the cover's edge, each
    // cut at the cover's edge; then the corners the band skips.
    ImDrawList& draw = *context.List;
    const int vertices = 1 + 3 * kSegments + 4;
    draw.PrimReserve(15 * kSegments + 12, vertices);
    // Read after PrimReserve, which may restart the index count for a large list, and before the
    // first PrimWriteVtx, which advances it.
    const auto base = static_cast<ImDrawIdx>(draw._VtxCurrentIdx);
    draw.PrimWriteVtx(list(centre), white, insideColour);
    std::array<glm::vec2, kSegments> edge{};
    for (int i = 0; i < kSegments; ++i) {
        const float angle = kTwoPi * static_cast<float>(i) / kSegments;
        const glm::vec2 direction(std::cos(angle), std::sin(angle));
        const float reach = ToEdge(rect, centre, direction);
        // The ellipse's distance along this direction, and the band about it.
        const glm::vec2 scaled = direction / glm::max(radius, glm::vec2(1e-4f));
        // With radii 100 and 50, the ray straight up gives 1 / (1 / 50) = 50; a softness of 24
        // then puts the band from 38 to 62. The floors keep a zero-sized opening from dividing by
        // zero.
        const float ellipse = 1.0f / std::max(glm::length(scaled), 1e-6f);
        edge[i] = centre + direction * reach;
        draw.PrimWriteVtx(list(centre + direction * std::min(std::max(ellipse - halfSoft, 0.0f), reach)),
                          white, insideColour);
        draw.PrimWriteVtx(list(centre + direction * std::min(ellipse + halfSoft, reach)), white, coverColour);
        draw.PrimWriteVtx(list(edge[i]), white, coverColour);
    }
    for (int corner = 0; corner < 4; ++corner)
        draw.PrimWriteVtx(list(CornerAfter(rect, corner)), white, coverColour);

    const auto at = [base](int index) { return static_cast<ImDrawIdx>(base + index); };
    // Vertex 0 is the centre, so ray i owns 1 + 3i to 3 + 3i; the modulo joins the last ray back
    // to the first.
    const auto ring = [](int segment, int loop) { return 1 + 3 * (segment % kSegments) + loop; };
    int written = 0;
    for (int i = 0; i < kSegments; ++i) {
        const int next = i + 1;
        const int idx[] = {0,          ring(i, 0), ring(next, 0),  // the opening
                           ring(i, 0), ring(i, 1), ring(next, 1), ring(i, 0), ring(next, 1), ring(next, 0),
                           ring(i, 1), ring(i, 2), ring(next, 2), ring(i, 1), ring(next, 2), ring(next, 1)};
        for (const int index : idx) draw.PrimWriteIdx(at(index));
        written += 15;
        const int from = EdgeOf(rect, edge[i]);
        const int to = EdgeOf(rect, edge[next % kSegments]);
        // Neighbouring rays ending on different edges would cut off the corner between them, so
        // one more triangle fills it.
        if (from != to && written + 3 <= 15 * kSegments + 12) {
            draw.PrimWriteIdx(at(ring(i, 2)));
            draw.PrimWriteIdx(at(1 + 3 * kSegments + from));
            draw.PrimWriteIdx(at(ring(next, 2)));
            written += 3;
        }
    }
    // Unused reserved indices are degenerate triangles on the centre.
    for (; written < 15 * kSegments + 12; ++written) draw.PrimWriteIdx(at(0));
}

}  // namespace engine::ui
