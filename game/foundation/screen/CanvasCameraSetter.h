#pragma once

#include "engine/render/components/Camera.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"

namespace qf {

// Gives its canvas the user-interface camera: the camera on the object tagged "CameraUi",
// looked up once and again after that camera is destroyed (a scene change).
//
// Authored field: "_canvas" (its own object's canvas when empty).
class CanvasCameraSetter : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<CanvasCameraSetter>& fields);

    // Null when no object is tagged "CameraUi" or it has no camera.
    static engine::render::Camera* Camera();

  protected:
    void OnEnable() override;

  private:
    engine::scene::Handle<engine::ui::Canvas> _canvas;
};

}  // namespace qf
