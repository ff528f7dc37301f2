/*
 * Checks the device-facing helpers on a desktop build: platform and build queries, the network
 * flag and the mail link. The platform and environment cases read values straight from a provider,
 * while the network and mail cases steer process-wide hooks, Network::SetOverride and
 * UrlOpener::SetHandler, and watch the outcome. Both hooks outlive a test, so the two fixtures
 * reset them in TearDown, and a new case that touches a hook belongs on its fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceInfo.h"
#include "engine/device/NetworkReachability.h"
#include "engine/device/UrlOpener.h"
#include "game/foundation/device/EmailUtility.h"
#include "game/foundation/device/EnvironmentProvider.h"
#include "game/foundation/device/NetworkConnectionProvider.h"
#include "game/foundation/device/PlatformProvider.h"

namespace qf {
namespace {

using engine::device::Network;
using engine::device::NetworkReachability;
using engine::device::Platform;
using ::testing::ElementsAre;

TEST(PlatformProviderTest, DesktopIsADeviceBuildThatIsNotMobile) {
    const auto& provider = PlatformProvider::Instance();
    // Compares the raw pointers, so an Instance() that built a new provider per call would not
    // pass.
    EXPECT_EQ(provider.get(), PlatformProvider::Instance().get());
    EXPECT_FALSE(provider->IsMobile());
    EXPECT_FALSE(provider->IsAndroid());
    EXPECT_FALSE(provider->IsIos());
    EXPECT_FALSE(provider->IsEditor());
    EXPECT_EQ(provider->Platform(), engine::device::DeviceInfo::CurrentPlatform());
}

TEST(PlatformProviderTest, MobileQueriesFollowThePlatformId) {
    const struct {
        Platform platform;
        bool android;
        bool ios;
    } cases[] = {{Platform::Android, true, false},
                 {Platform::IPhonePlayer, false, true},
                 {Platform::LinuxPlayer, false, false},
                 {Platform::WebGLPlayer, false, false}};
    for (const auto& c : cases) {
        const PlatformProvider provider(c.platform);
        EXPECT_EQ(provider.IsAndroid(), c.android) << engine::device::ToString(c.platform);
        EXPECT_EQ(provider.IsIos(), c.ios) << engine::device::ToString(c.platform);
        // The table has no mobile column: the expectation is derived as android || ios, so
        // LinuxPlayer with false and false must not count as mobile.
        EXPECT_EQ(provider.IsMobile(), c.android || c.ios) << engine::device::ToString(c.platform);
    }
}

TEST(EnvironmentProviderTest, DebugBuildFlagFollowsTheDevelopmentBuild) {
    const auto& provider = EnvironmentProvider::Instance();
    EXPECT_EQ(provider.get(), EnvironmentProvider::Instance().get());
#ifdef QF_DEVELOPMENT_BUILD
    EXPECT_TRUE(provider->IsDebugBuild());
#else
    EXPECT_FALSE(provider->IsDebugBuild());
#endif
}

class NetworkConnectionProviderTest : public ::testing::Test {
  protected:
    // std::nullopt drops the forced reachability, which would otherwise carry over into later
    // tests of the same process.
    void TearDown() override { Network::SetOverride(std::nullopt); }
};

TEST_F(NetworkConnectionProviderTest, LosingTheNetworkChangesIsConnectedOnceOnTheNextTick) {
    // Must come before the provider is built, which takes its starting value then. The first true
    // in seen is delivered by Subscribe itself, before any tick.
    Network::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    NetworkConnectionProvider provider;
    std::vector<bool> seen;
    auto subscription =
        provider.IsConnected()->Subscribe([&seen](bool connected) { seen.push_back(connected); });
    EXPECT_THAT(seen, ElementsAre(true));

    Network::SetOverride(NetworkReachability::NotReachable);
    EXPECT_TRUE(provider.IsConnected()->Value()) << "the flag refreshes on the tick, not on the change";
    EXPECT_EQ(provider.Reachability(), NetworkReachability::NotReachable);

    // Three ticks give one notification: the first turns true into false, the other two find the
    // same value and publish nothing.
    provider.Tick();
    provider.Tick();
    provider.Tick();
    EXPECT_THAT(seen, ElementsAre(true, false));

    Network::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    provider.Tick();
    EXPECT_THAT(seen, ElementsAre(true, false, true)) << "carrier data counts as connected";
}

TEST_F(NetworkConnectionProviderTest, StartsFromTheReachabilityAtConstruction) {
    Network::SetOverride(NetworkReachability::NotReachable);
    NetworkConnectionProvider provider;
    EXPECT_FALSE(provider.IsConnected()->Value());
}

class EmailUtilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler captures this, so it must be gone before the fixture is destroyed; TearDown
        // sees to that.
        engine::device::UrlOpener::SetHandler([this](const std::string& url) { _opened.push_back(url); });
    }
    void TearDown() override { engine::device::UrlOpener::SetHandler(nullptr); }

    std::vector<std::string> _opened;
};

TEST_F(EmailUtilityTest, SubjectAndBodyAreEscapedAndAnAddressKeepsItsOwnCharacters) {
    // Escaping works on UTF-8 bytes: C3 BC becomes %C3%BC, a space %20 and a newline %0A. One
    // literal is split before its "e" because a hex escape swallows the hex digits that follow it.
    const struct {
        const char* subject;
        const char* body;
        const char* escapedSubject;
        const char* escapedBody;
    } cases[] = {
        {"Hello World", "Line one\nLine two", "Hello%20World", "Line%20one%0ALine%20two"},
        {"1+1=2", "a&b?c#d", "1%2B1%3D2", "a%26b%3Fc%23d"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "-._~ AZaz09", "Gr%C3%BC%C3%9Fe", "-._~%20AZaz09"},
        {"", "100%", "", "100%25"},
    };
    for (const auto& c : cases) {
        // The list is shared by the rows, and ElementsAre expects exactly one URL per row.
        _opened.clear();
        EmailUtility::SendEmail("help+qf@example.com", c.subject, c.body);
        EXPECT_THAT(_opened, ElementsAre(std::string("mailto:help+qf@example.com?subject=") +
                                         c.escapedSubject + "&body=" + c.escapedBody))
            << c.subject;
    }
}

TEST_F(EmailUtilityTest, AnAddressCannotAddAHeaderOfItsOwn) {
    // In the address ?, &, #, newline and % are escaped while @ and = stay, so the bare ? and & in
    // the result are those that introduce subject and body.
    EmailUtility::SendEmail("help@example.com?bcc=spy@example.com&x=1#f\n%", "s", "b");
    EXPECT_THAT(
        _opened,
        ElementsAre("mailto:help@example.com%3Fbcc=spy@example.com%26x=1%23f%0A%25?subject=s&body=b"));
}

}  // namespace
}  // namespace qf
