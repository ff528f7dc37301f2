/*
 * Runs the rewarded-ad button presenter against a fake ad service, a recording toaster and a fake
 * button. The fixture binds the fakes, creates the presenter through its factory and counts
 * rewards; a test then sets the ad state, taps, and ends the play by hand through its completion
 * source. No frame loop runs, so effects are expected as soon as the triggering call returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/task/TaskCompletionSource.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/ui/buttons/RewardedAdButtonPresenter.h"
#include "game/ui/formatting/LocalizedTerms.h"
#include "tests/game/ui/UiFrameworkWorld.h"
#include "tests/game/ui/buttons/FakeAdButton.h"

namespace qf::uiframeworktesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each play waits for the test to end it.
class FakeAdService : public IAdService {
  public:
    engine::rx::Observable<std::pair<AdPlacement, AdType>> OnAdWatchSuccess() const override {
        return _success;
    }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> RewardedAdState() const override {
        return engine::rx::ToReadOnly(State);
    }
    engine::rx::ReadOnlyReactiveProperty<bool> IsRewardedAdAvailable() const override {
        return engine::rx::ToReadOnly(Available);
    }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> InterstitialState() const override {
        return engine::rx::ToReadOnly(State);
    }
    engine::rx::ReadOnlyReactiveProperty<bool> IsInterstitialAvailable() const override {
        return engine::rx::ToReadOnly(Available);
    }
    // Both lists grow together, so Plays[i] ends the ad that was asked for with Placements[i]. The
    // task stays pending until a test sets a result or an exception on that entry.
    engine::task::Task<AdResult> PlayRewardedAd(AdPlacement placement) override {
        Placements.push_back(placement);
        Plays.emplace_back();
        return Plays.back().Task();
    }
    // Throws at the call itself instead of through a returned task.
    engine::task::Task<AdResult> PlayInterstitial(AdPlacement) override {
        throw std::logic_error("the button plays rewarded ads only");
    }

    // State changes before Available, so a subscriber to State that reads Available at once still
    // finds the previous value.
    void SetState(VideoAdState state) {
        State->Set(state);
        Available->Set(state == VideoAdState::Available);
    }

    // The starting pair, Loading and false, is the one SetState(Loading) would leave.
    std::shared_ptr<engine::rx::ReactiveProperty<VideoAdState>> State =
        std::make_shared<engine::rx::ReactiveProperty<VideoAdState>>(VideoAdState::Loading);
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> Available =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    std::vector<AdPlacement> Placements;
    std::vector<engine::task::TaskCompletionSource<AdResult>> Plays;

  private:
    // Nothing emits here, so a reward in these tests can come only from the result of a play's
    // task.
    std::shared_ptr<engine::rx::Subject<std::pair<AdPlacement, AdType>>> _success =
        std::make_shared<engine::rx::Subject<std::pair<AdPlacement, AdType>>>();
};

using FakeAdButton = qf::testing::FakeAdButton;

class RecordingToasts : public IToasterMessageModel {
  public:
    engine::rx::Observable<ToasterMessageData> OnShow() const override { return _shows; }
    void Show(const std::string& message, float secondsDuration) override {
        // to_string(1.5f) is "1.500000" and its first three characters are "1.5". The cut
        // truncates, and it keeps one decimal only for durations below ten.
        Shown.push_back(message + " for " + std::to_string(secondsDuration).substr(0, 3));
    }

    std::vector<std::string> Shown;

  private:
    std::shared_ptr<engine::rx::Subject<ToasterMessageData>> _shows =
        std::make_shared<engine::rx::Subject<ToasterMessageData>>();
};

class RewardedAdButtonTest : public ::testing::Test {
  protected:
    // The fakes are bound before the factory is resolved, and the presenter is created while the
    // ad state is still Loading. The reward callback captures the fixture, so it must not run
    // after the fixture is gone.
    RewardedAdButtonTest() {
        container->Bind<IAdService>().FromInstance(std::static_pointer_cast<IAdService>(ads));
        container->Bind<IToasterMessageModel>().FromInstance(
            std::static_pointer_cast<IToasterMessageModel>(toasts));
        container->Bind<ILogger>().FromMethod(
            [](engine::di::Container&) { return std::make_shared<RecordingLogger>(); });
        container->BindInterfacesTo<RewardedAdButtonPresenter::Factory>().AsSingle();
        // Not kept: the subscriptions hold the presenter for as long as the scope lasts.
        container->Resolve<IRewardedAdButtonPresenterFactory>()->Create(
            button, AdPlacement::DailyFreeCoins, [this] { ++rewards; }, scope);
    }
    ~RewardedAdButtonTest() override {
        // Failed makes the remaining plays end without a reward. Plays the test has already ended
        // are in the list as well, hence the Try form, and a test may have disposed the scope
        // before, so disposing twice has to work.
        scope->Dispose();
        // Ads left playing end here, so no waiting presenter outlives the test.
        for (auto& play : ads->Plays) play.TrySetResult(AdResult::Failed);
    }

    // Built in the format RecordingToasts::Show writes, so it pins the duration of 1.5 seconds
    // along with the text.
    static std::string NoInternetToast() {
        return LocalizedTerms::ad_video_state_message_no_internet() + " for 1.5";
    }

    std::shared_ptr<engine::di::Container> container = engine::di::Container::Create();
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>();
    std::shared_ptr<FakeAdButton> button = std::make_shared<FakeAdButton>();
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
    int rewards = 0;
};

struct StateCase {
    VideoAdState state;
    bool tappable;
};

// Adds GetParam to the shared fixture, which stays free of parameters so that plain TEST_F cases
// can use it.
class RewardedAdButtonStateTest : public RewardedAdButtonTest,
                                  public ::testing::WithParamInterface<StateCase> {};

TEST_P(RewardedAdButtonStateTest, TheButtonMirrorsTheStateAndATapPlaysOrToasts) {
    const StateCase& c = GetParam();
    ads->SetState(c.state);
    // Stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(button->States.empty());
    // Comparing just the last state lets the Loading row pass whether or not setting an equal
    // value is published again.
    EXPECT_EQ(button->States.back(), c.state);
    EXPECT_EQ(button->Interactable(), c.tappable);

    button->Tap();
    if (c.tappable) {
        EXPECT_THAT(ads->Placements, ElementsAre(AdPlacement::DailyFreeCoins));
        EXPECT_THAT(toasts->Shown, IsEmpty());
    } else {
        EXPECT_THAT(ads->Placements, IsEmpty());
        // Whatever the state, the text is the no-internet one.
        EXPECT_THAT(toasts->Shown, ElementsAre(NoInternetToast()));
    }
}

// The state's name becomes the test's suffix, so it must differ from row to row and be valid in a
// test name.
INSTANTIATE_TEST_SUITE_P(States, RewardedAdButtonStateTest,
                         ::testing::Values(StateCase{VideoAdState::Available, true},
                                           StateCase{VideoAdState::Loading, false},
                                           StateCase{VideoAdState::NotAvailable, false},
                                           StateCase{VideoAdState::NoInternet, false}),
                         [](const auto& info) { return std::string(ToString(info.param.state)); });

// No SetState call comes first: the single entry was delivered on creation. The fake starts out
// interactable, so a false flag proves that the presenter wrote it.
TEST_F(RewardedAdButtonTest, TheCurrentStateShowsAtOnce) {
    EXPECT_THAT(button->States, ElementsAre(VideoAdState::Loading));
    EXPECT_FALSE(button->Interactable());
}

TEST_F(RewardedAdButtonTest, OnlyASuccessfulAdRunsTheRewardOncePerTap) {
    ads->SetState(VideoAdState::Available);
    button->Tap();
    ads->Plays[0].TrySetResult(AdResult::Success);
    EXPECT_EQ(rewards, 1);

    // Plays[1] exists only if this tap started a second ad, so the test also relies on the first
    // one having been released.
    button->Tap();
    ads->Plays[1].TrySetResult(AdResult::Failed);
    EXPECT_EQ(rewards, 1);
    EXPECT_THAT(toasts->Shown, IsEmpty());
}

// The fake's ad state stays Available while the ad plays, so the state is not what holds the extra
// taps back.
TEST_F(RewardedAdButtonTest, ATapWhileItsAdPlaysStartsNothing) {
    ads->SetState(VideoAdState::Available);
    button->Tap();
    button->Tap();
    button->Tap();
    EXPECT_EQ(ads->Plays.size(), 1u);
    ads->Plays[0].TrySetResult(AdResult::Success);
    EXPECT_EQ(rewards, 1);

    button->Tap();
    EXPECT_EQ(ads->Plays.size(), 2u) << "once the ad has ended, a tap plays again";
}

TEST_F(RewardedAdButtonTest, AFailingPlayIsReportedAndRunsNothing) {
    // Declared before the play fails, so that it is in place when the error is reported.
    UnobservedErrors errors;
    ads->SetState(VideoAdState::Available);
    button->Tap();
    ads->Plays[0].TrySetException(std::make_exception_ptr(std::runtime_error("mediation broke")));
    EXPECT_EQ(rewards, 0);
    EXPECT_THAT(errors.Messages, ElementsAre("mediation broke"));
    // The tap after the failure shows that an exception releases the button just as a result does.
    button->Tap();
    EXPECT_EQ(ads->Plays.size(), 2u);
}

TEST_F(RewardedAdButtonTest, AfterTheScopeEndsNothingReachesTheButtonButAPlayingAdStillPays) {
    ads->SetState(VideoAdState::Available);
    button->Tap();
    const std::size_t statesBefore = button->States.size();
    scope->Dispose();

    ads->SetState(VideoAdState::NoInternet);
    EXPECT_EQ(button->States.size(), statesBefore);
    // The flag keeps its old value, so the next tap still goes out on the interactable stream.
    // That no second play starts therefore shows that the subscription is gone, not that the
    // button was disabled.
    EXPECT_TRUE(button->Interactable());
    button->Tap();
    EXPECT_EQ(ads->Plays.size(), 1u);

    ads->Plays[0].TrySetResult(AdResult::Success);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace qf::uiframeworktesting
