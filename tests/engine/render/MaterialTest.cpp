/*
 * Checks materials as bags of named values, and the dashed ring that is drawn from such values. A
 * property name maps to an integer id, and reads and writes by name or by id reach the same value.
 * Ring parameters are written into a material with ApplyTo and read back with From. The coverage
 * tests need no GPU: they ask DashedRingCovers about single points in UV space, where the ring is
 * centred on (0.5, 0.5).
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/render/DashedRing.h"

namespace engine::render {
namespace {

TEST(ShaderPropertyTest, NamesMapToStableDistinctIds) {
    const int segmentCount = ShaderProperty::ToId("_SegmentCount");
    EXPECT_EQ(ShaderProperty::SegmentCount(), segmentCount);
    EXPECT_EQ(ShaderProperty::ToId("_SegmentCount"), segmentCount);
    const std::set<int> ids = {ShaderProperty::Color(),        ShaderProperty::EmissionColor(),
                               ShaderProperty::SegmentCount(), ShaderProperty::SegmentSpacing(),
                               ShaderProperty::LineWidth(),    ShaderProperty::Radius(),
                               ShaderProperty::Rotation(),     ShaderProperty::ToId("_ShineLocation")};
    // A set drops duplicates, so eight entries prove that no two of the eight names share an id.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_EQ(ShaderProperty::NameOf(ShaderProperty::Rotation()), "_Rotation");
    EXPECT_EQ(ShaderProperty::NameOf(ShaderProperty::EmissionColor()), "_EmissionColor");
    // Zero belongs to no name, and looking it up throws instead of giving an empty string.
    EXPECT_THROW(ShaderProperty::NameOf(0), std::out_of_range);
}

TEST(MaterialTest, ColoursAreNamedPropertiesToo) {
    Material material(ShaderKind::Lit, {1, 0, 0, 1});
    EXPECT_EQ(material.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(material.EmissionColor(), Colors::Black);
    material.SetColor("_EmissionColor", {0, 2, 0, 1});
    EXPECT_EQ(material.EmissionColor(), Color(0, 2, 0, 1));
    // Without a name, SetColor writes the same value that "_Color" reads.
    material.SetColor({0, 0, 1, 0.5f});
    EXPECT_EQ(material.GetColor(ShaderProperty::Color()), Color(0, 0, 1, 0.5f));
    // A colour that was never set reads as Clear; a float that was never set reads as 0.
    EXPECT_EQ(material.GetColor("_Tint"), Colors::Clear);
}

TEST(MaterialTest, FloatsSetByNameReadById) {
    Material material(ShaderKind::DashedRing);
    EXPECT_FALSE(material.HasProperty("_Radius"));
    EXPECT_EQ(material.GetFloat(ShaderProperty::Radius()), 0.0f);
    material.SetFloat("_Radius", 0.4f);
    material.SetFloat(ShaderProperty::Radius(), 0.45f);
    EXPECT_TRUE(material.HasProperty(ShaderProperty::Radius()));
    EXPECT_EQ(material.GetFloat("_Radius"), 0.45f);
    const Material copy = material;
    material.SetFloat("_Radius", 0.1f);
    EXPECT_EQ(copy.GetFloat("_Radius"), 0.45f) << "a copied material is independent";
}

// The aim circle's dash parameters for a radius, as the enemy's ring computes them.
DashedRingParameters AimCircle(float radius, float segmentLength, float spaceLength, float width) {
    const float circumference = 2 * radius * 3.1415927f;
    DashedRingParameters ring;
    // Rounding down keeps whole dashes and stretches the period slightly to close the circle.
    // Radius 5 gives 31.4 / 0.75 = 41.9, so 41 dashes.
    ring.SegmentCount = std::floor(circumference / (segmentLength + spaceLength));
    // The spacing is twice the gap's share of a full turn. A 0.25 gap on a 31.4 circumference
    // gives 0.5 / 31.4 = 0.016.
    ring.SegmentSpacing = 2 * spaceLength / circumference;
    ring.LineWidth = 2 * width / circumference;
    // Radius is the band's inner edge. Adding LineWidth gives exactly 0.5, so the outer edge
    // touches the border of the quad and is not cut off.
    ring.Radius = 0.5f - 2 * width / circumference;
    return ring;
}

// Dashes met walking once around the middle of the band.
int CountDashes(const DashedRingParameters& ring) {
    const float middle = ring.Radius + ring.LineWidth * 0.5f;
    int dashes = 0;
    // Samples just short of angle 0, so a dash that spans the starting point is not counted as a
    // new one there.
    bool previous = DashedRingCovers(ring, {0.5f + middle, 0.5f - 1e-4f});
    // Fine enough for the table below: its narrowest gap, 0.25 of 31.4, still spans about 159
    // samples.
    constexpr int samples = 20000;
    for (int i = 0; i < samples; ++i) {
        const float angle = 2 * 3.1415927f * static_cast<float>(i) / samples;
        const bool covered =
            DashedRingCovers(ring, {0.5f + middle * std::cos(angle), 0.5f + middle * std::sin(angle)});
        // Counts steps from gap to dash, so each dash adds one however many samples fall on it.
        if (covered && !previous) ++dashes;
        previous = covered;
    }
    return dashes;
}

TEST(DashedRingTest, DrawsOneDashPerSegmentWithGapsOfTheSpacing) {
    struct Case {
        float radius, segment, space, width;
        int dashes;
    };
    const Case cases[] = {
        {5, 0.5f, 0.25f, 0.1f, 41},  // 31.4 / 0.75
        {2, 0.3f, 0.2f, 0.05f, 25},
        {1, 1.0f, 1.0f, 0.05f, 3},
    };
    for (const auto& c : cases) {
        const auto ring = AimCircle(c.radius, c.segment, c.space, c.width);
        EXPECT_EQ(ring.SegmentCount, static_cast<float>(c.dashes));
        EXPECT_EQ(CountDashes(ring), c.dashes) << c.radius;
    }
}

TEST(DashedRingTest, CoversOnlyTheBand) {
    DashedRingParameters ring;
    ring.Radius = 0.4f;
    ring.LineWidth = 0.1f;
    struct Case {
        glm::vec2 uv;
        bool covered;
    };
    // The band runs from 0.4 to 0.5 from the centre. So 0.39 lies in the hole, 0.41 and 0.45 are
    // covered, and 0.51 and the corner at about 0.71 lie outside.
    const Case cases[] = {
        {{0.5f, 0.5f}, false},        {{0.5f + 0.39f, 0.5f}, false}, {{0.5f + 0.45f, 0.5f}, true},
        {{0.5f, 0.5f - 0.41f}, true}, {{0.5f + 0.51f, 0.5f}, false}, {{0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DashedRingCovers(ring, c.uv), c.covered) << c.uv.x << "," << c.uv.y;
    }
}

TEST(DashedRingTest, RotationTurnsTheDashes) {
    DashedRingParameters ring;
    ring.Radius = 0.4f;
    ring.LineWidth = 0.1f;
    ring.SegmentCount = 4;
    ring.SegmentSpacing = 0.25f;  // half of each quarter is gap
    // 0.45 from the centre is the middle of the band, so the angle alone decides whether this
    // point is covered.
    const glm::vec2 right{0.95f, 0.5f};
    // At +U the turn is half way round, the start of a period: a gap.
    EXPECT_FALSE(DashedRingCovers(ring, right));
    ring.Rotation = 60;  // a sixth of a turn: two thirds of a period, inside the next dash
    EXPECT_TRUE(DashedRingCovers(ring, right));
}

TEST(DashedRingTest, ParametersRoundTripThroughTheMaterial) {
    Material material(ShaderKind::DashedRing);
    const auto ring = AimCircle(5, 0.5f, 0.25f, 0.1f);
    ring.ApplyTo(material);
    EXPECT_EQ(material.GetFloat("_SegmentCount"), ring.SegmentCount);
    EXPECT_EQ(material.GetFloat("_SegmentSpacing"), ring.SegmentSpacing);
    EXPECT_EQ(material.GetFloat("_LineWidth"), ring.LineWidth);
    EXPECT_EQ(material.GetFloat("_Radius"), ring.Radius);
    const auto back = DashedRingParameters::From(material);
    EXPECT_EQ(back.SegmentCount, ring.SegmentCount);
    EXPECT_EQ(back.Radius, ring.Radius);
}

}  // namespace
}  // namespace engine::render
