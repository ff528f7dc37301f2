#pragma once

namespace qf {

class IRamUsageProvider {
  public:
    virtual ~IRamUsageProvider() = default;

    // Heap in use, in megabytes of 10^6 bytes, truncated.
    virtual int GetRamUsageMb() const = 0;
};

}  // namespace qf
