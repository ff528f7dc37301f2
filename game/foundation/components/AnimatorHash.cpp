/*
 * Hashes the fixed animator parameter names once and serves them through static getters.
 */
#include "game/foundation/components/AnimatorHash.h"

#include <cstdint>

namespace qf {

namespace {

struct AnimatorIds {
    int death = AnimatorHash::StringToHash("Death");
    int deathStealth = AnimatorHash::StringToHash("Death_Stealth");
    int speed = AnimatorHash::StringToHash("Speed");
    int isAiming = AnimatorHash::StringToHash("IsAiming");
    int open = AnimatorHash::StringToHash("Open");
};

// Built on the first call, so the getters also work during static initialization of other files.
const AnimatorIds& Animators() {
    static const AnimatorIds ids;
    return ids;
}

}  // namespace

int AnimatorHash::DeathAnimator() { return Animators().death; }
int AnimatorHash::DeathStealthAnimator() { return Animators().deathStealth; }
int AnimatorHash::SpeedAnimator() { return Animators().speed; }
int AnimatorHash::IsAimingAnimator() { return Animators().isAiming; }
int AnimatorHash::Open() { return Animators().open; }

int AnimatorHash::StringToHash(const char* name) {
    std::uint32_t hash = 2166136261u;
    for (const char* at = name; *at; ++at) {
        // Without the unsigned cast, a byte of 0x80 or more could sign-extend and flip the upper
        // bits of the hash.
        hash ^= static_cast<unsigned char>(*at);
        hash *= 16777619u;
    }
    // Hashes above INT32_MAX come out negative: 2166136261, the result for an empty name, becomes
    // -2128831035.
    return static_cast<int>(hash);
}

}  // namespace qf
