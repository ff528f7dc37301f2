/*
 * Checks how a list of network interfaces becomes one reachability answer and how an override
 * replaces that answer. The first test feeds hand-built records to the classifier, so its result
 * doesn't depend on the machine's network. The second pins each value in turn, then clears the pin
 * and expects the live probe to decide again.
 */
#include "engine/device/NetworkReachability.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::device {
namespace {

using R = NetworkReachability;

NetworkInterfaceState Interface(const char* name, bool up, bool running, bool loopback, bool routable) {
    return {name, up, running, loopback, routable};
}

// An interface counts when it is up, running, routable and not loopback, all at once. One that
// qualifies is enough: in the last row the unplugged eth0 does not hide the working wlan0.
TEST(NetworkReachability, ClassifiesInterfaceLists) {
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceState> interfaces;
        R expected;
    };
    const Case cases[] = {
        {"nothing at all", {}, R::NotReachable},
        {"loopback only", {Interface("lo", true, true, true, true)}, R::NotReachable},
        {"wired and up",
         {Interface("lo", true, true, true, true), Interface("eth0", true, true, false, true)},
         R::ReachableViaLocalAreaNetwork},
        {"cable pulled", {Interface("eth0", true, false, false, true)}, R::NotReachable},
        {"switched off", {Interface("wlan0", false, false, false, true)}, R::NotReachable},
        {"no address yet", {Interface("wlan0", true, true, false, false)}, R::NotReachable},
        {"one of several",
         {Interface("eth0", true, false, false, true), Interface("wlan0", true, true, false, true)},
         R::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Network::Classify(c.interfaces), c.expected);
    }
}

TEST(NetworkReachability, OverridePinsTheAnswerUntilCleared) {
    for (R pinned : {R::NotReachable, R::ReachableViaCarrierDataNetwork, R::ReachableViaLocalAreaNetwork}) {
        SCOPED_TRACE(ToString(pinned));
        Network::SetOverride(pinned);
        EXPECT_EQ(Network::Override(), pinned);
        EXPECT_EQ(Network::Current(), pinned);
        EXPECT_EQ(Network::Current(), pinned);
    }
    // The override outlives the test body, so clearing it also keeps the pinned value from leaking
    // into later tests in the process.
    Network::SetOverride(std::nullopt);
    EXPECT_FALSE(Network::Override().has_value());
    EXPECT_EQ(Network::Current(), Network::Probe());
}

}  // namespace
}  // namespace engine::device
