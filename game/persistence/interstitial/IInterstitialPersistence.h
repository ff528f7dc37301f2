#pragma once

namespace qf {

// Level starts counted per session, for interstitial pacing.
class IInterstitialPersistence {
  public:
    virtual ~IInterstitialPersistence() = default;

    virtual int LastSessionNumber() const = 0;
    virtual void SetLastSessionNumber(int value) = 0;
    virtual int SessionLevelStartCount() const = 0;
    virtual void SetSessionLevelStartCount(int value) = 0;
    // The count back to 0.
    virtual void ResetInterstitials() = 0;
};

}  // namespace qf
