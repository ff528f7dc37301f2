#pragma once

#include <optional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::render {

// A perspective camera at its object's transform, looking along the object's +Z. Of the enabled
// cameras, the one of the highest depth draws the frame.
class Camera : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<Camera>& fields);

    float FieldOfView() const noexcept { return _fieldOfView; }
    void SetFieldOfView(float degrees) noexcept { _fieldOfView = degrees; }
    int Depth() const noexcept { return _depth; }
    // Whether the post-processing is drawn over this camera's view; authored "_renderPostProcessing".
    bool RenderPostProcessing() const noexcept { return _renderPostProcessing; }
    void SetRenderPostProcessing(bool enabled) noexcept { _renderPostProcessing = enabled; }

    // For the current screen; nullopt while the screen is 0×0 (minimised).
    std::optional<CameraData> Data() const;
    // Screen pixels, origin bottom left, z the distance in front; nullopt behind the camera.
    std::optional<glm::vec3> WorldToScreenPoint(const glm::vec3& world) const;
    std::optional<Ray> ScreenPointToRay(const glm::vec2& screenPoint) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float _fieldOfView = 60;
    float _nearClip = 0.3f;
    float _farClip = 1000;
    glm::vec4 _clearColor{0.1f, 0.1f, 0.12f, 1};
    int _depth = 0;
    bool _renderPostProcessing = false;

    rx::DisposablePtr _collector;
};

}  // namespace engine::render
