/*
 * Converts effect types to their authored names and back by a linear search of one shared table.
 */
#include "game/services/audio/SfxClipType.h"

#include <array>
#include <utility>

namespace qf {

namespace {

// The size is fixed: an entry removed while it stays 7 would be filled with value 0,
// ButtonDefault, and an empty name.
constexpr std::array<std::pair<SfxClipType, std::string_view>, 7> Names = {{
    {SfxClipType::None, "None"},
    {SfxClipType::ButtonDefault, "ButtonDefault"},
    {SfxClipType::PlayerShoot, "PlayerShoot"},
    {SfxClipType::EnemyShoot, "EnemyShoot"},
    {SfxClipType::EnemyDie, "EnemyDie"},
    {SfxClipType::CharacterHit, "CharacterHit"},
    {SfxClipType::Shells, "Shells"},
}};

}  // namespace

std::string_view ToString(SfxClipType type) {
    for (const auto& [value, name] : Names) {
        if (value == type) return name;
    }
    // Reached by a number cast from outside the enumerators.
    return "Unknown";
}

std::optional<SfxClipType> ParseSfxClipType(std::string_view name) {
    for (const auto& [value, known] : Names) {
        if (known == name) return value;
    }
    return std::nullopt;
}

}  // namespace qf
