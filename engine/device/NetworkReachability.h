#pragma once

#include <optional>
#include <span>
#include <string>

namespace engine::device {

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

const char* ToString(NetworkReachability reachability);

// What one network interface looks like to the reachability check.
struct NetworkInterfaceState {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasRoutableAddress = false;  // IPv4 or IPv6, not link-local
};

// Internet reachability of the device. Desktops have no carrier network: an interface that is up
// with a routable address counts as the local network. Tests and cheats can pin the answer.
class Network {
  public:
    // The override if set, else the probed state. Probing reads the interface list at most once
    // per second, since the game asks every frame.
    static NetworkReachability Current();
    static void SetOverride(std::optional<NetworkReachability> reachability);
    static std::optional<NetworkReachability> Override();

    // Reads the interfaces now (getifaddrs).
    static NetworkReachability Probe();
    static NetworkReachability Classify(std::span<const NetworkInterfaceState> interfaces);
};

}  // namespace engine::device
