#pragma once

namespace qf {

// The authored ad pacing settings. Only the accessors the game reads; the three interstitial values
// are the defaults of their remote configuration values.
class IAdvertisementConfig {
  public:
    virtual ~IAdvertisementConfig() = default;

    virtual int InterstitialsUnlockLevel() const = 0;
    virtual int BannersUnlockLevel() const = 0;
    virtual int InterstitialsShowInterval() const = 0;
    virtual int InterstitialsTimeIntervalInSeconds() const = 0;
};

}  // namespace qf
