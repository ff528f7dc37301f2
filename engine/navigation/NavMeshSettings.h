#pragma once

#include <string>

namespace engine::navigation {

// How a navigation mesh is built: the agent it is for and the voxel grid. Lengths in metres,
// angles in degrees. The defaults suit the game's characters (radius 0.5, height 2, step 0.3).
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f;

    // Finer cells follow walls more closely and cost build time; a third of the radius keeps the
    // clearance error small.
    float cellSize = 0.15f;
    float cellHeight = 0.1f;

    // Islands smaller than this (metres squared) are dropped; regions smaller than the merge
    // size join a neighbour.
    float regionMinArea = 0.5f;
    float regionMergeArea = 4.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    int verticesPerPolygon = 6;
    // In cells; below 1 the detail mesh follows the polygons only.
    float detailSampleDistance = 6.0f;
    // In cell heights.
    float detailSampleMaxError = 1.0f;

    // Why these settings cannot build a mesh, or empty.
    std::string Validate() const;
};

}  // namespace engine::navigation
