#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine::navigation {

// The answer to one path request: corner points from the start (snapped onto the mesh) to the
// end, or an error text. Reused between requests, so steady querying allocates nothing.
struct NavPath {
    std::vector<glm::vec3> points;
    // The end was not reachable: the points lead to the reachable place nearest to it.
    bool partial = false;
    // Why there is no path; empty when there is one.
    std::string error;
    // The request this answers (Seeker::StartPath); 0 for a direct query.
    std::uint64_t requestId = 0;

    bool HasError() const noexcept { return !error.empty(); }
    void Clear() noexcept {
        points.clear();
        partial = false;
        error.clear();
        requestId = 0;
    }
};

}  // namespace engine::navigation
