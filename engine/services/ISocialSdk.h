#pragma once

#include <functional>

namespace engine::services {

// The social platform's SDK. Main thread only; the completion callback arrives on the main thread.
class ISocialSdk {
  public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

}  // namespace engine::services
