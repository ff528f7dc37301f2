#pragma once

#include "engine/device/NetworkReachability.h"
#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

class INetworkConnectionProvider {
  public:
    virtual ~INetworkConnectionProvider() = default;

    virtual engine::device::NetworkReachability Reachability() const = 0;
    // Refreshed once per frame; notifies only when it changes.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsConnected() const = 0;
};

}  // namespace qf
