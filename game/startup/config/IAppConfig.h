#pragma once

#include <string>

namespace qf {

// The app-level settings: store links, the support mail and the sign-in switch.
class IAppConfig {
  public:
    virtual ~IAppConfig() = default;

    virtual std::string AppleAppId() const = 0;
    virtual std::string GoogleApiKey() const = 0;
    virtual std::string AppStoreId() const = 0;
    virtual std::string SupportEmail() const = 0;
    virtual bool LoginEnabled() const = 0;
    // The store page of the game on this platform; the company website where there is no store.
    virtual std::string GetPlatformStoreUrl() const = 0;
};

}  // namespace qf
