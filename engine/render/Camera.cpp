/*
 * Builds the matrices that take world points to clip space, and converts between world and screen
 * points with them. PerspectiveCamera::Data bundles view and projection into the CameraData that
 * both conversion functions take.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {

glm::mat4 PerspectiveCamera::View() const {
    return glm::lookAtLH(Position, Position + Forward(), Rotation * glm::vec3(0, 1, 0));
}

glm::mat4 PerspectiveCamera::Projection(float aspect) const {
    // The lower bound keeps a zero aspect, as from a zero-width window, out of the projection's
    // division.
    return glm::perspectiveLH_NO(glm::radians(FieldOfView), std::max(aspect, 1e-4f), NearClip, FarClip);
}

CameraData PerspectiveCamera::Data(float aspect) const {
    CameraData data;
    data.View = View();
    data.Projection = Projection(aspect);
    data.Position = Position;
    data.ClearColor = ClearColor;
    data.Depth = Depth;
    return data;
}

std::optional<glm::vec3> WorldToScreenPoint(const CameraData& camera, glm::vec3 world, glm::vec2 screenSize) {
    const glm::vec4 view = camera.View * glm::vec4(world, 1);
    // Points level with the camera are rejected too, so clip.w, which equals view.z under this
    // projection, is never zero below.
    if (view.z <= 0) return std::nullopt;
    const glm::vec4 clip = camera.Projection * view;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec3((ndc * 0.5f + 0.5f) * screenSize, view.z);
}

Ray ScreenPointToRay(const CameraData& camera, glm::vec2 screenPoint, glm::vec2 screenSize) {
    // On an 800 by 600 screen, (400, 300) becomes (0, 0).
    const glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1)) * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(camera.Projection * camera.View);
    // Depth -1 is the near plane in this projection, so the ray starts there.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace engine::render
