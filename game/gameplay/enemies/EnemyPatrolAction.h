#pragma once

#include <glm/vec3.hpp>

namespace qf {

enum class EnemyPatrolActionType : int {
    MoveTo = 0,
    RotateTo = 1,
    Wait = 2,
};

// One step of a patrol route: walk to a point, turn to a world yaw (degrees), or wait (seconds
// of scaled game time).
class EnemyPatrolAction {
  public:
    EnemyPatrolAction() = default;
    EnemyPatrolAction(EnemyPatrolActionType type, const glm::vec3& position, float floatValue)
        : _type(type), _position(position), _floatValue(floatValue) {}

    static EnemyPatrolAction MoveTo(const glm::vec3& position) {
        return {EnemyPatrolActionType::MoveTo, position, 0.0f};
    }
    static EnemyPatrolAction RotateTo(float angle) {
        return {EnemyPatrolActionType::RotateTo, glm::vec3(0.0f), angle};
    }
    static EnemyPatrolAction Wait(float seconds) {
        return {EnemyPatrolActionType::Wait, glm::vec3(0.0f), seconds};
    }

    EnemyPatrolActionType Type() const { return _type; }
    const glm::vec3& Position() const { return _position; }
    float FloatValue() const { return _floatValue; }

    bool operator==(const EnemyPatrolAction&) const = default;

  private:
    friend struct EnemyPatrolActionFields;

    EnemyPatrolActionType _type = EnemyPatrolActionType::MoveTo;
    glm::vec3 _position{0.0f};
    float _floatValue = 0;
};

}  // namespace qf
