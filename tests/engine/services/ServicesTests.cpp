/*
 * Checks that UseLocal installs local services that journal their calls, and that a backend set by
 * hand takes the place of the local one. The chosen services are shared through static calls on
 * Services, so the fixture resets them after each test and each test starts with its own UseLocal.
 */
#include <gtest/gtest.h>

#include "engine/services/FakeBackend.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/Services.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::TemporaryFolder;

class ServicesTest : public ::testing::Test {
  protected:
    // This body runs before the folder member is destroyed, so the services are reset while their
    // folder still exists.
    ~ServicesTest() override { Services::Reset(); }
    TemporaryFolder folder;
};

TEST_F(ServicesTest, LocalStandInsWriteIntoTheChosenFolder) {
    Services::UseLocal(folder.Path(), "00112233445566778899aabbccddeeff");
    auto backend = Services::Backend();
    EXPECT_EQ(Services::Backend(), backend);
    backend->DefaultAccounts();
    Services::Attribution()->SetEnabled(true);
    Services::SocialSdk()->ActivateApp();

    for (const char* file :
         {LocalBackend::CallsFileName, LocalAttribution::CallsFileName, LocalSocialSdk::CallsFileName}) {
        // Each service received one call above, so each journal must hold exactly one line.
        EXPECT_EQ(JsonLinesJournal::ReadLines(folder.Path() / file).size(), 1u) << file;
    }
}

TEST_F(ServicesTest, AChosenServiceReplacesTheStandInUntilReset) {
    Services::UseLocal(folder.Path(), "id");
    auto fake = std::make_shared<FakeBackend>();
    Services::SetBackend(fake);
    EXPECT_EQ(Services::Backend(), fake);
    // A second UseLocal is enough to drop the fake; no Reset is needed in between.
    Services::UseLocal(folder.Path(), "id");
    EXPECT_NE(Services::Backend(), fake);
}

}  // namespace
}  // namespace engine::services
