#pragma once

namespace qf {

// Animator parameter hashes of the character animators, computed once.
class AnimatorHash {
  public:
    static int DeathAnimator();         // "Death"
    static int DeathStealthAnimator();  // "Death_Stealth"
    static int SpeedAnimator();         // "Speed"
    static int IsAimingAnimator();      // "IsAiming"
    static int Open();                  // "Open"

    // The hash of a parameter name: 32-bit FNV-1a, the same in every run.
    static int StringToHash(const char* name);
};

}  // namespace qf
