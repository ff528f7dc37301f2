/*
 * Steps a scripted review flow and a local messaging service frame by frame and checks when their
 * results arrive. A review is first requested, and the request's result is then passed to the
 * launch. Both steps return operation objects that are polled for completion. The launch can be
 * held open by a dialog handler that is shared by the whole class. Messaging delivers its token
 * through a subscription on a later frame, so these tests run frames before looking at what was
 * received.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/FakeBackend.h"
#include "engine/services/LocalInAppReview.h"
#include "engine/services/StandInScript.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::SchedulerFixture;
using testing::TemporaryFolder;

class LocalInAppReviewTest : public SchedulerFixture {
  protected:
    // Shared with the review object so the test can read the entries it adds.
    std::shared_ptr<MemoryJournal> calls = std::make_shared<MemoryJournal>();
};

TEST_F(LocalInAppReviewTest, ScriptedErrorsEndEachStepOnALaterFrame) {
    struct Case {
        ReviewErrorCode request;
        ReviewErrorCode launch;
    };
    // The first case fails at the request and the second at the launch, each with a latency of 2
    // frames.
    for (const Case c : {Case{ReviewErrorCode::NoNetwork, ReviewErrorCode::None},
                         Case{ReviewErrorCode::None, ReviewErrorCode::LaunchFailed}}) {
        LocalInAppReview review(ReviewScript{c.request, c.launch, 2}, calls);
        auto request = review.RequestReviewFlow();
        Frames(1);
        EXPECT_FALSE(request->IsDone);
        Frames(1);
        ASSERT_TRUE(request->IsDone);
        EXPECT_EQ(request->Error, c.request);
        // A failed request ends its case, since the launch needs the request's result.
        if (request->Error != ReviewErrorCode::None) continue;
        auto launch = review.LaunchReviewFlow(request->Result);
        Frames(2);
        ASSERT_TRUE(launch->IsDone);
        EXPECT_EQ(launch->Error, c.launch);
        // A launch that failed must not report that the player finished the dialog.
        EXPECT_FALSE(launch->Result);
    }
}

TEST_F(LocalInAppReviewTest, TheDialogEndsTheLaunchWhenThePlayerClosesIt) {
    std::function<void(int)> close;
    // Keeps the callback instead of calling it, which leaves the dialog open for as long as the
    // test wants.
    LocalInAppReview::SetDialogHandler([&](std::function<void(int)> closed) { close = std::move(closed); });
    LocalInAppReview review(ReviewScript{}, calls);
    auto request = review.RequestReviewFlow();
    Frames(1);
    auto launch = review.LaunchReviewFlow(request->Result);
    Frames(10);
    EXPECT_FALSE(launch->IsDone) << "the dialog is still open";
    ASSERT_TRUE(close);
    close(5);
    // A second close must be ignored: the journal holds one entry, with the 5 stars of the first.
    close(1);
    // The handler belongs to the class, not to this review, and refers to a local variable. Left
    // in place, it would reach later tests in the same process.
    LocalInAppReview::SetDialogHandler({});
    EXPECT_TRUE(launch->IsDone);
    EXPECT_TRUE(launch->Result);
    ASSERT_EQ(calls->Count("InAppReview.DialogClosed"), 1u);
    EXPECT_EQ(calls->EntriesOf("InAppReview.DialogClosed")[0].Args["stars"], 5);
}

TEST_F(LocalInAppReviewTest, TheScriptFileChoosesTheErrors) {
    TemporaryFolder folder;
    folder.Write(StandInScript::FileName,
                 R"({"review": {"requestError": "StoreUnavailable", "latencyFrames": 0}})");
    auto review = LocalInAppReview::InFolder(folder.Path());
    auto request = review->RequestReviewFlow();
    // Even with a latency of 0 the test gives the request one frame before it reads the error.
    Frames(1);
    EXPECT_EQ(request->Error, ReviewErrorCode::StoreUnavailable);
    EXPECT_EQ(JsonLinesJournal::ReadLines(folder.Path() / LocalInAppReview::CallsFileName).size(), 1u);
}

class LocalMessagingTest : public SchedulerFixture {};

TEST_F(LocalMessagingTest, TheTokenArrivesAfterSubscribingAndAgainWhenItRotates) {
    TemporaryFolder folder;
    auto backend = LocalBackend::InFolder(folder.Path());
    auto messaging = backend->LocalMessaging();
    std::vector<std::string> tokens;
    // Subscribes through the general interface while the test refreshes through LocalMessaging().
    // Both must lead to the same service for the new token to arrive here.
    auto subscription =
        backend->Messaging()->SubscribeTokenReceived([&](const std::string& t) { tokens.push_back(t); });
    EXPECT_TRUE(tokens.empty()) << "callbacks come on a later frame";
    Frames(1);
    ASSERT_EQ(tokens.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(tokens[0].rfind("local-", 0), 0u);
    EXPECT_EQ(LocalBackend::InFolder(folder.Path())->LocalMessaging()->Token(), tokens[0])
        << "the token belongs to the backend folder, like an installation's";
    messaging->RefreshToken();
    Frames(1);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_NE(tokens[1], tokens[0]);
    // After disposal a refresh must deliver nothing. The frame below gives a late callback the
    // chance to show itself.
    subscription->Dispose();
    messaging->RefreshToken();
    Frames(1);
    EXPECT_EQ(tokens.size(), 2u);
}

}  // namespace
}  // namespace engine::services
