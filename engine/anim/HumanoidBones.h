/*
 * Numbers the humanoid bones and maps each number to its name. The enum value is the index into
 * the name table, so the enum, the count and the table have to change together and in the same
 * order.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine::anim {

// The bones of the procedural humanoid skeleton; the template names its objects (and ids) after them.
enum class HumanoidBone : unsigned char {
    Hips,
    Spine,
    Spine1,
    Neck,
    Head,
    LeftShoulder,
    LeftArm,
    LeftForeArm,
    LeftHand,
    RightShoulder,
    RightArm,
    RightForeArm,
    RightHand,
    LeftUpLeg,
    LeftLeg,
    LeftFoot,
    RightUpLeg,
    RightLeg,
    RightFoot,
};

// Kept by hand: the last enumerator, RightFoot, is 18, so the count is 19.
inline constexpr std::size_t kHumanoidBoneCount = 19;

// A name too many fails to compile, but one too few leaves an empty name at the end.
inline constexpr std::array<std::string_view, kHumanoidBoneCount> kHumanoidBoneNames = {
    "Hips",        "Spine",    "Spine1",        "Neck",     "Head",         "LeftShoulder", "LeftArm",
    "LeftForeArm", "LeftHand", "RightShoulder", "RightArm", "RightForeArm", "RightHand",    "LeftUpLeg",
    "LeftLeg",     "LeftFoot", "RightUpLeg",    "RightLeg", "RightFoot",
};

// LeftHand is 8 and yields "LeftHand". The index is unchecked, so pass only declared enumerators.
constexpr std::string_view ToString(HumanoidBone bone) {
    return kHumanoidBoneNames[static_cast<std::size_t>(bone)];
}

}  // namespace engine::anim
