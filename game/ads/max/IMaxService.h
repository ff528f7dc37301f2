#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// The mediation service's start-up, once per run.
class IMaxService {
  public:
    virtual ~IMaxService() = default;

    // True from the moment the mediation service reports that it has started.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsInitialized() const = 0;
};

// For the debug options.
class ICheatMaxService {
  public:
    virtual ~ICheatMaxService() = default;

    // The mediation service's own debugging screen.
    virtual void ShowMediationDebugger() = 0;
};

// The one setting the game gives the audience network that sits beside the mediation.
class IFacebookAudienceNetworkService {
  public:
    virtual ~IFacebookAudienceNetworkService() = default;

    // Does nothing: the audience network takes tracking from the platform.
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

}  // namespace qf
