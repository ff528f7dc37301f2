/*
 * Tests a social SDK that runs locally: setup that finishes after a number of frames with a chosen
 * outcome, and the recording of its calls. FakeSocialSdk is set up in code, while the folder form
 * takes its state from script.json.
 */
#include <gtest/gtest.h>

#include "engine/services/FakeSocialSdk.h"
#include "engine/services/LocalSocialSdk.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::SchedulerFixture;
using testing::TemporaryFolder;

class LocalSocialSdkTest : public SchedulerFixture {};

TEST_F(LocalSocialSdkTest, InitCompletesAfterItsLatencyWithTheScriptedOutcome) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        FakeSocialSdk sdk;
        sdk.SetInitSucceeds(succeeds);
        sdk.SetLatencyFrames(2);
        int completions = 0;
        sdk.Init([&] { ++completions; });
        Frames(1);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(sdk.IsInitialized());
        Frames(1);
        // The callback runs once whether or not setup worked, so a caller must ask IsInitialized()
        // for the outcome.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sdk.IsInitialized(), succeeds);
        EXPECT_EQ(sdk.Calls().EntriesOf("InitCompleted")[0].Args["initialized"], succeeds);
    }
}

TEST_F(LocalSocialSdkTest, TheFolderFormRecordsTheTrackingSwitch) {
    TemporaryFolder folder;
    folder.Write("script.json", R"({"social": {"alreadyInitialized": true}})");
    auto sdk = LocalSocialSdk::InFolder(folder.Path());
    // The script alone makes this true; Init is never called.
    EXPECT_TRUE(sdk->IsInitialized());
    sdk->ActivateApp();
    sdk->SetAdvertiserTrackingEnabled(false);

    auto lines = JsonLinesJournal::ReadLines(folder.Path() / LocalSocialSdk::CallsFileName);
    // Asking IsInitialized() adds no line, so only the two calls above are in the file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "ActivateApp");
    EXPECT_EQ(lines[1]["call"], "SetAdvertiserTrackingEnabled");
    EXPECT_EQ(lines[1]["args"]["enabled"], false);
}

}  // namespace
}  // namespace engine::services
