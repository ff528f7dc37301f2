/*
 * Answers whether the device has a usable network interface, from a pinned override or from a
 * probe whose result is kept for a second. Current reads the override first, without a lock, and
 * only then takes the cache mutex; Probe walks the system's interface list and lets Classify judge
 * each entry. Nothing is sent, so a connected network without internet access still counts as
 * reachable.
 */
#include "engine/device/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace engine::device {

namespace {

// Lies outside the enum's values 0 to 2, so one atomic can hold both "not set" and the pinned
// value.
constexpr int NoOverride = -1;
constexpr auto ProbeInterval = std::chrono::seconds(1);

std::atomic<int> overrideValue{NoOverride};

struct ProbeCache {
    std::mutex mutex;
    bool valid = false;
    std::chrono::steady_clock::time_point at;
    NetworkReachability value = NetworkReachability::NotReachable;
};

ProbeCache& Cache() {
    static ProbeCache cache;
    return cache;
}

bool IsRoutable(const sockaddr* address) {
    if (address == nullptr) return false;
    if (address->sa_family == AF_INET) {
        const auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (ip >> 16) != 0xA9FE;  // 169.254.0.0/16 is link-local
    }
    if (address->sa_family == AF_INET6) {
        const auto& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&ip);
    }
    return false;
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

NetworkReachability Network::Current() {
    if (const int pinned = overrideValue.load(std::memory_order_acquire); pinned != NoOverride)
        return static_cast<NetworkReachability>(pinned);
    auto& cache = Cache();
    std::lock_guard lock(cache.mutex);
    const auto now = std::chrono::steady_clock::now();
    // Calls at 0, 0.4 and 1 second probe, reuse and probe again. The mutex is held meanwhile, so
    // threads that ask together share one probe.
    if (!cache.valid || now - cache.at >= ProbeInterval) {
        cache.value = Probe();
        cache.at = now;
        cache.valid = true;
    }
    return cache.value;
}

void Network::SetOverride(std::optional<NetworkReachability> reachability) {
    overrideValue.store(reachability ? static_cast<int>(*reachability) : NoOverride,
                        std::memory_order_release);
}

std::optional<NetworkReachability> Network::Override() {
    const int pinned = overrideValue.load(std::memory_order_acquire);
    if (pinned == NoOverride) return std::nullopt;
    return static_cast<NetworkReachability>(pinned);
}

NetworkReachability Network::Probe() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    // One interface at a time: the probe runs while the game plays, so it keeps off the heap.
    NetworkReachability reachability = NetworkReachability::NotReachable;
    // An interface can have several entries, one per address, so it may fail on its link-layer
    // entry and pass on its IPv4 one.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        NetworkInterfaceState state;
        state.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        state.up = (entry->ifa_flags & IFF_UP) != 0;
        state.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        state.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        state.hasRoutableAddress = IsRoutable(entry->ifa_addr);
        reachability = Classify(std::span<const NetworkInterfaceState>(&state, 1));
        // Leaves the loop rather than the function so that the list is still freed.
        if (reachability != NetworkReachability::NotReachable) break;
    }
    ::freeifaddrs(list);
    return reachability;
}

// All four conditions must hold on the same interface; an empty span is NotReachable.
NetworkReachability Network::Classify(std::span<const NetworkInterfaceState> interfaces) {
    for (const auto& state : interfaces) {
        if (state.up && state.running && !state.loopback && state.hasRoutableAddress)
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

}  // namespace engine::device
