/*
 * Offers the network state in two forms: Reachability() asks the engine at the moment of the call,
 * while IsConnected() gives a view of a flag that changes only in Tick(), so the two can differ
 * between ticks.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/device/INetworkConnectionProvider.h"

namespace qf {

class NetworkConnectionProvider : public INetworkConnectionProvider, public engine::di::ITickable {
  public:
    using Interfaces = std::tuple<INetworkConnectionProvider, engine::di::ITickable>;

    NetworkConnectionProvider();

    engine::device::NetworkReachability Reachability() const override;
    engine::rx::ReadOnlyReactiveProperty<bool> IsConnected() const override { return _isConnectedView; }

    void Tick() override;

  private:
    // Must stay declared before the view, which is built from it in the initialiser list.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isConnected;
    engine::rx::ReadOnlyReactiveProperty<bool> _isConnectedView;
};

}  // namespace qf
