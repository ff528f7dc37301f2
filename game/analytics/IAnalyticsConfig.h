#pragma once

namespace qf {

// The authored session settings.
class IAnalyticsConfig {
  public:
    virtual ~IAnalyticsConfig() = default;

    // Away at least this long, the player's return starts a new session.
    virtual float SessionTimeoutInMinutes() const = 0;
    // A return counts only after the player has stayed this long.
    virtual float SessionMinTimeInSeconds() const = 0;
};

}  // namespace qf
