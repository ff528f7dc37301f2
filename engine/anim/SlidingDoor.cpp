/*
 * Moves a linear 0..1 openness towards the goal set by the bool, one step per evaluation, then
 * writes the eased position; without a door the openness still advances.
 */
#include "engine/anim/SlidingDoor.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"

namespace engine::anim {

void SlidingDoor::DescribeFields(scene::FieldList<SlidingDoor>& fields) {
    fields.Add("_door", &SlidingDoor::_door)
        .Add("_closedPosition", &SlidingDoor::_closedPosition)
        .Add("_openPosition", &SlidingDoor::_openPosition)
        .Add("_duration", &SlidingDoor::_duration)
        .Add("_parameter", &SlidingDoor::_parameter);
}

void SlidingDoor::SetPositions(const glm::vec3& closed, const glm::vec3& open) noexcept {
    _closedPosition = closed;
    _openPosition = open;
}

void SlidingDoor::Evaluate(Animator& animator, float deltaTime) {
    const float goal = animator.GetBool(_parameter) ? 1.0f : 0.0f;
    const float step = _duration > 0 ? std::abs(deltaTime) / _duration : 1.0f;
    // Stops exactly at the goal. With the default 0.6 s, a 0.15 s frame takes a closed door to
    // 0.25, which eases to 0.0625 * 2.5 = 0.156.
    _openness = goal > _openness ? std::min(goal, _openness + step) : std::max(goal, _openness - step);
    if (scene::Transform* door = _door.Get()) {
        const float eased = _openness * _openness * (3 - 2 * _openness);
        door->SetLocalPosition(glm::mix(_closedPosition, _openPosition, eased));
    }
}

}  // namespace engine::anim
