#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"

namespace engine::render {

// What a render list is seen through. The world is left-handed with +Y up and the camera looking
// along its +Z, the convention the game's maths is written in.
struct CameraData {
    glm::mat4 View{1};
    glm::mat4 Projection{1};
    glm::vec3 Position{0, 0, 0};
    Color ClearColor{0.1f, 0.1f, 0.12f, 1};
    // Of several cameras offered in one frame, the highest depth draws.
    int Depth = 0;
    // Draw the post-processing (a vignette) over what this camera sees.
    bool PostProcessing = false;
};

struct Ray {
    glm::vec3 Origin{0, 0, 0};
    glm::vec3 Direction{0, 0, 1};
};

class PerspectiveCamera {
  public:
    float FieldOfView = 60;  // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000;
    glm::vec3 Position{0, 0, 0};
    glm::quat Rotation{1, 0, 0, 0};
    Color ClearColor{0.1f, 0.1f, 0.12f, 1};
    int Depth = 0;

    glm::vec3 Forward() const { return Rotation * glm::vec3(0, 0, 1); }
    glm::mat4 View() const;
    glm::mat4 Projection(float aspect) const;
    CameraData Data(float aspect) const;
};

// Screen points are pixels with the origin at the bottom left; z of the result is the distance in
// front of the camera. Nullopt for points behind the camera.
std::optional<glm::vec3> WorldToScreenPoint(const CameraData& camera, glm::vec3 world, glm::vec2 screenSize);
Ray ScreenPointToRay(const CameraData& camera, glm::vec2 screenPoint, glm::vec2 screenSize);

}  // namespace engine::render
