#pragma once

#include <string>

namespace qf {

enum class EnemyState : int {
    Patrol = 0,
    Attack = 1,
    Seek = 2,
    Die = 3,
};

// The member name, as the state machine's error messages spell it.
inline std::string ToString(EnemyState state) {
    switch (state) {
        case EnemyState::Patrol:
            return "Patrol";
        case EnemyState::Attack:
            return "Attack";
        case EnemyState::Seek:
            return "Seek";
        case EnemyState::Die:
            return "Die";
    }
    return std::to_string(static_cast<int>(state));
}

}  // namespace qf
