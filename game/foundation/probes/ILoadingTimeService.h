#pragma once

namespace qf {

class ILoadingTimeService {
  public:
    virtual ~ILoadingTimeService() = default;

    // Reports the start-up loading time, once per process.
    virtual void SetLoaded() = 0;
};

}  // namespace qf
