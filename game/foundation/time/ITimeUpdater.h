#pragma once

namespace qf {

// The clock's side facing the frame dispatcher; nothing else drives it.
class ITimeUpdater {
  public:
    virtual ~ITimeUpdater() = default;

    virtual void OnApplicationPause(bool paused) = 0;
    virtual void Update() = 0;
};

}  // namespace qf
