#pragma once

namespace qf {

// Stored as its integer in the "SignInState" preference.
enum class AuthenticationType : int {
    Unknown = 0,
    SignedOut = 1,
    GooglePlayServices = 2,
    // Other sign-in providers; nothing sets them.
    AppleSignIn = 3,
    SocialSignIn = 4,
    EditorSignIn = 5,
};

}  // namespace qf
