#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace qf {

// Spins an object at `Rotation` degrees per second of scaled time.
//
// Authored fields: "_transform" (its own when empty), "Rotation", "Space" (0 self, 1 world).
class AutoRotate : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<AutoRotate>& fields);

    glm::vec3 Rotation = {0, 0, 0};
    engine::scene::Space Space = engine::scene::Space::Self;

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::scene::Handle<engine::scene::Transform> _transform;
};

}  // namespace qf
