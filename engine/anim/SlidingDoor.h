#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Motion.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::anim {

// Slides a door leaf between its closed and open local positions, following the animator's bool
// parameter (default "Open"); a full slide takes `_duration` seconds of animator time, eased at
// both ends, and a change of mind midway turns back from where the leaf is.
class SlidingDoor : public Motion {
  public:
    static void DescribeFields(scene::FieldList<SlidingDoor>& fields);

    // 0 closed .. 1 open, before easing.
    float Openness() const noexcept { return _openness; }
    scene::Transform* Door() const noexcept { return _door.Get(); }
    void SetDoor(scene::Handle<scene::Transform> door) { _door = std::move(door); }
    void SetPositions(const glm::vec3& closed, const glm::vec3& open) noexcept;

  protected:
    void Evaluate(Animator& animator, float deltaTime) override;

  private:
    scene::Handle<scene::Transform> _door;
    glm::vec3 _closedPosition{0.0f};
    glm::vec3 _openPosition{0.0f};
    float _duration = 0.6f;
    std::string _parameter = "Open";

    float _openness = 0;
};

}  // namespace engine::anim
