#pragma once

#include <cstddef>
#include <tuple>

#include "game/foundation/probes/IRamUsageProvider.h"

namespace qf {

class RamUsageProvider : public IRamUsageProvider {
  public:
    using Interfaces = std::tuple<IRamUsageProvider>;

    static constexpr double KByteToMbRatio = 1e-06;

    int GetRamUsageMb() const override;

    // The bytes the heap has handed out and not got back.
    static std::size_t AllocatedBytes();
};

}  // namespace qf
