#pragma once

namespace qf {

class IEnvironmentProvider {
  public:
    virtual ~IEnvironmentProvider() = default;

    // True in development builds, which carry the cheats and the debug panel.
    virtual bool IsDebugBuild() const = 0;
};

}  // namespace qf
