#pragma once

#include <optional>
#include <string_view>

namespace qf {

enum class SfxClipType : int {
    None = -1,
    ButtonDefault = 0,
    PlayerShoot = 1,
    EnemyShoot = 2,
    EnemyDie = 3,
    CharacterHit = 4,
    Shells = 5,
};

// The value's name, as authored content spells it.
std::string_view ToString(SfxClipType type);
std::optional<SfxClipType> ParseSfxClipType(std::string_view name);

}  // namespace qf
