/*
 * Copies a dashed ring's settings between a material and a plain struct, and tests whether a quad
 * point lies on a dash. The test checks the radial band first, then the angle.
 */
#include "engine/render/DashedRing.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"

namespace engine::render {

DashedRingParameters DashedRingParameters::From(const Material& material) {
    DashedRingParameters ring;
    ring.SegmentCount = material.GetFloat(ShaderProperty::SegmentCount());
    ring.SegmentSpacing = material.GetFloat(ShaderProperty::SegmentSpacing());
    ring.LineWidth = material.GetFloat(ShaderProperty::LineWidth());
    ring.Radius = material.GetFloat(ShaderProperty::Radius());
    ring.Rotation = material.GetFloat(ShaderProperty::Rotation());
    return ring;
}

void DashedRingParameters::ApplyTo(Material& material) const {
    material.SetFloat(ShaderProperty::SegmentCount(), SegmentCount);
    material.SetFloat(ShaderProperty::SegmentSpacing(), SegmentSpacing);
    material.SetFloat(ShaderProperty::LineWidth(), LineWidth);
    material.SetFloat(ShaderProperty::Radius(), Radius);
    material.SetFloat(ShaderProperty::Rotation(), Rotation);
}

bool DashedRingCovers(const DashedRingParameters& ring, glm::vec2 uv) {
    const glm::vec2 p = uv - glm::vec2(0.5f);
    const float distance = glm::length(p);
    if (distance < ring.Radius || distance > ring.Radius + ring.LineWidth) return false;
    // This also keeps the floored count below at one or more.
    if (ring.SegmentCount < 1) return true;
    // Fraction of a turn, 0..1, counter-clockwise from +U.
    float turn = (std::atan2(p.y, p.x) / 3.14159265f + 1 + ring.Rotation / 180) * 0.5f;
    // Wraps any rotation into 0..1, so -0.25 becomes 0.75.
    turn -= std::floor(turn);
    const float count = std::floor(ring.SegmentCount);
    float phase = turn * count;
    phase -= std::floor(phase);
    // Spacing counts 2 per full circle, so half of it is a fraction of a turn, and times count a
    // fraction of one segment. With 8 segments and spacing 0.05 the gap is 0.2, and phases from
    // 0.2 up are drawn.
    const float gap = ring.SegmentSpacing * count * 0.5f;
    return phase >= gap;
}

}  // namespace engine::render
