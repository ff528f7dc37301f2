#pragma once

namespace qf {

// The one entry for analytics. Only what the probes call so far; the analytics feature
// completes it.
class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;

    // The start-up loading time, without the time spent in the consent panel.
    virtual void StartUpLoadingTime(float seconds) = 0;
};

}  // namespace qf
