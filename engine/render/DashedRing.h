#pragma once

#include <glm/vec2.hpp>

namespace engine::render {

class Material;

// The dashed ring drawn on a 1×1 quad (UV 0..1): a band from Radius to Radius + LineWidth around
// the quad's centre, cut into SegmentCount dashes. Spacing and line width are in units where the
// full circle spans 2, as the aim circle computes them; Rotation turns the dashes, in degrees.
// Fewer than one segment draws a solid ring.
struct DashedRingParameters {
    float SegmentCount = 0;
    float SegmentSpacing = 0;
    float LineWidth = 0.05f;
    float Radius = 0.45f;
    float Rotation = 0;

    static DashedRingParameters From(const Material& material);
    void ApplyTo(Material& material) const;
};

// Whether the ring covers the quad at `uv`; the shader draws the same shape.
bool DashedRingCovers(const DashedRingParameters& ring, glm::vec2 uv);

}  // namespace engine::render
