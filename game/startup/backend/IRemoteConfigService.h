#pragma once

#include <string_view>

namespace qf {

class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;

    // The last fetched value, else the configured default. Only the keys of RemoteConfigKeys exist;
    // any other key throws std::out_of_range.
    virtual int GetInt(std::string_view keyName) const = 0;
    virtual void LogLastFetchStatus() = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace qf
