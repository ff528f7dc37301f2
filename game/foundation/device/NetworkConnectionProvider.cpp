/*
 * Turns the engine's reachability into a connected flag, seeded in the constructor so that it
 * holds a real value before the first Tick().
 */
#include "game/foundation/device/NetworkConnectionProvider.h"

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace qf {

namespace {

// Anything but NotReachable counts as connected, whatever kind of network it is.
bool CurrentlyConnected() {
    return engine::device::Network::Current() != engine::device::NetworkReachability::NotReachable;
}

}  // namespace

NetworkConnectionProvider::NetworkConnectionProvider()
    : _isConnected(std::make_shared<engine::rx::ReactiveProperty<bool>>(CurrentlyConnected())),
      _isConnectedView(engine::rx::ToReadOnly(_isConnected)) {}

engine::device::NetworkReachability NetworkConnectionProvider::Reachability() const {
    return engine::device::Network::Current();
}

void NetworkConnectionProvider::Tick() { _isConnected->Set(CurrentlyConnected()); }

}  // namespace qf
