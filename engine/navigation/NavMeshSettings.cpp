/*
 * Checks build settings in a fixed order and returns the text for the first rule broken, or an
 * empty string when none is.
 */
#include "engine/navigation/NavMeshSettings.h"

#include <cmath>

#include "DetourNavMesh.h"

namespace engine::navigation {

namespace {

bool Positive(float value) { return std::isfinite(value) && value > 0; }

}  // namespace

std::string NavMeshSettings::Validate() const {
    if (!Positive(cellSize) || !Positive(cellHeight)) return "The cell size and cell height must be positive";
    if (!Positive(agentHeight)) return "The agent height must be positive";
    // Written as !(x >= 0) because a NaN makes the comparison false and so is rejected; x < 0
    // would let it through.
    if (!(agentRadius >= 0) || !(agentMaxClimb >= 0) || !std::isfinite(agentRadius) ||
        !std::isfinite(agentMaxClimb))
        return "The agent radius and climb must not be negative";
    if (!(agentMaxSlope >= 0 && agentMaxSlope < 90))
        return "The agent slope must be at least 0 and below 90 degrees";
    // A polygon needs three corners, and Detour's fixed-size polygon arrays hold no more than
    // DT_VERTS_PER_POLYGON.
    if (verticesPerPolygon < 3 || verticesPerPolygon > DT_VERTS_PER_POLYGON)
        return "The vertices per polygon must be between 3 and " + std::to_string(DT_VERTS_PER_POLYGON);
    if (!(regionMinArea >= 0) || !(regionMergeArea >= 0) || !(edgeMaxLength >= 0) || !(edgeMaxError >= 0) ||
        !(detailSampleDistance >= 0) || !(detailSampleMaxError >= 0))
        return "Region, edge and detail settings must not be negative";
    return {};
}

}  // namespace engine::navigation
