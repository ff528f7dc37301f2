/*
 * Turns seven shader property names into integer ids and hands them out through static getters.
 * Whichever getter is called first builds one table that resolves all the names together; later
 * calls only read a field from it.
 */
#include "game/foundation/components/ShaderHash.h"

#include "engine/render/ShaderProperty.h"

namespace qf {

namespace {

struct ShaderIds {
    int shineLocation = engine::render::ShaderProperty::ToId("_ShineLocation");
    int segmentCount = engine::render::ShaderProperty::ToId("_SegmentCount");
    int segmentSpacing = engine::render::ShaderProperty::ToId("_SegmentSpacing");
    int lineWidth = engine::render::ShaderProperty::ToId("_LineWidth");
    int radius = engine::render::ShaderProperty::ToId("_Radius");
    int rotation = engine::render::ShaderProperty::ToId("_Rotation");
    int emissionColor = engine::render::ShaderProperty::ToId("_EmissionColor");
};

const ShaderIds& Shaders() {
    // Built on the first call rather than during static initialisation, so no lookup runs before
    // some code asks for an id. C++ makes this initialisation thread-safe.
    static const ShaderIds ids;
    return ids;
}

}  // namespace

int ShaderHash::ShineLocation() { return Shaders().shineLocation; }
int ShaderHash::SegmentCount() { return Shaders().segmentCount; }
int ShaderHash::SegmentSpacing() { return Shaders().segmentSpacing; }
int ShaderHash::LineWidth() { return Shaders().lineWidth; }
int ShaderHash::Radius() { return Shaders().radius; }
int ShaderHash::Rotation() { return Shaders().rotation; }
int ShaderHash::EmissionColor() { return Shaders().emissionColor; }

}  // namespace qf
