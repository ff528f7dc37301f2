#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::render {
class Camera;
}

namespace engine::scene {
class Transform;
}

namespace qf {

// The game's camera, for whoever moves it in a level.
//
// Authored fields: "_camera" and "_transform" (its transform). Left out, the camera on the same
// object and the object's own transform.
class CameraView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<CameraView>& fields);

    // Null when there is none.
    engine::render::Camera* Camera() const;
    engine::scene::Transform& Transform() const;

  private:
    engine::scene::Handle<engine::render::Camera> _camera;
    engine::scene::Handle<engine::scene::Transform> _transform;
};

}  // namespace qf
