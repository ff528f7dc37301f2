#pragma once

namespace qf {

// The tracking-authorisation request exists only on iPhone systems from 14.0 on; no build of
// ours runs there, so the request does nothing.
class IosAppTrackingTransparencyUtility {
  public:
    struct SystemVersion {
        int Major;
        int Minor;
    };

    static constexpr SystemVersion MinimumSystemVersion{14, 0};

    IosAppTrackingTransparencyUtility() = delete;

    // Called once at start-up and not waited for.
    static void TryGetAuthorization();
    static bool IsSupported() { return false; }
};

}  // namespace qf
