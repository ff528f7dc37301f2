#pragma once

namespace qf {

// Stops and restarts game time. Requests are not counted: one Unpause ends any number of Pauses.
class IPauseService {
  public:
    virtual ~IPauseService() = default;

    virtual bool IsPaused() const = 0;
    virtual void Pause() = 0;
    virtual void Unpause() = 0;
};

}  // namespace qf
