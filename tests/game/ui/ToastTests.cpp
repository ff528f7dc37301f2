/*
 * Runs toasts through the model, the presenter and the view on a simulated frame loop and checks
 * position, opacity and visibility at chosen moments. A request goes in through the model's Show,
 * and the tests read the result from the presenter's view. A counter on the panel service's events
 * and the count of issued blocks show that a toast stays apart from ordinary panels. The last
 * tests need no frame loop: they give video ad states to a helper and record the toast it asks
 * for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/localization/LocalizationManager.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/ui/panels/IPanelPresenter.h"
#include "game/ui/toasts/IToasterMessageModel.h"
#include "game/ui/toasts/ToasterMessageExtensions.h"
#include "game/ui/toasts/ToasterMessageInstaller.h"
#include "game/ui/toasts/ToasterMessagePresenter.h"
#include "game/ui/toasts/ToasterMessageView.h"
#include "tests/game/ui/WidgetTestWorld.h"

namespace qf::widgettesting {
namespace {

// The root context's toast wiring over the authored strip: in 0.35 s, out 0.3 s, slid over the
// 1080 reference width.
class ToastTest : public WidgetWorld {
  protected:
    static constexpr float kIn = 0.35f;
    static constexpr float kOut = 0.3f;
    static constexpr float kOffset = 1080;

    // The services and the strip's template are bound before the installer runs and the presenter
    // is resolved. Initialize is called by hand, ahead of the first toast.
    ToastTest() {
        BindRootServices();
        BindTemplate<ToasterMessageView>(*container,
                                         engine::scene::Handle<ToasterMessageView>(
                                             manager->LoadTemplate("templates/toasts/ToasterMessage.json")
                                                 .GetComponent<ToasterMessageView>()));
        ToasterMessageInstaller().InstallBindings(*container);
        model = container->Resolve<IToasterMessageModel>();
        presenter = std::dynamic_pointer_cast<ToasterMessagePresenter>(container->Resolve<IPanelPresenter>());
        presenter->Initialize();
        // All four events feed one counter, so a zero at the end means that none of them fired.
        for (const auto& events :
             {panels->OnBeforeOpen(), panels->OnOpened(), panels->OnBeforeClose(), panels->OnClosed()}) {
            subscriptions.push_back(events->Subscribe([this](const std::type_index&) { ++panelEvents; }));
        }
    }
    // The handlers write to panelEvents, which is destroyed before the base fixture shuts down, so
    // they must be gone by then.
    ~ToastTest() override {
        for (auto& subscription : subscriptions) subscription->Dispose();
    }

    ToasterMessageView& View() { return presenter->View(); }
    float X() { return View().PanelRect()->AnchoredPosition().x; }
    float Alpha() { return View().CanvasGroup()->Alpha(); }
    std::string Shown() { return View().Text()->GetText(); }
    bool Visible() { return View().Visible(); }

    std::shared_ptr<IToasterMessageModel> model;
    std::shared_ptr<ToasterMessagePresenter> presenter;
    std::vector<engine::rx::DisposablePtr> subscriptions;
    int panelEvents = 0;
};

TEST_F(ToastTest, SlidesInHoldsAndSlidesOutWithoutTheBlockerOrPanelEvents) {
    ASSERT_TRUE(presenter);
    EXPECT_FALSE(presenter->HasView()) << "the strip is made on the first toast";
    model->Show("Come back tomorrow for more free coins.", 1.0f);
    EXPECT_EQ(Shown(), "Come back tomorrow for more free coins.");
    EXPECT_TRUE(presenter->IsAnimating());
    // No frame has run yet: Show itself puts the strip at its starting point.
    EXPECT_FLOAT_EQ(X(), -kOffset);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    Frames(1);
    EXPECT_TRUE(Visible());
    EXPECT_GT(X(), -kOffset);
    Seconds(kIn);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.9);
    EXPECT_FLOAT_EQ(X(), 0.0f) << "still holding";
    EXPECT_TRUE(Visible());
    // This is about 1.1 s after the slide-in, past the 1 s hold and part of the way through the
    // 0.3 s slide-out.
    Seconds(0.2);
    EXPECT_GT(X(), 0.0f) << "sliding out to the right";
    EXPECT_LT(Alpha(), 1.0f);
    Seconds(kOut);
    EXPECT_FALSE(Visible());
    EXPECT_FLOAT_EQ(X(), kOffset);
    EXPECT_FALSE(presenter->IsAnimating());

    EXPECT_EQ(blocker->issued, 0);
    EXPECT_EQ(panelEvents, 0);
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
}

// The first toast would hold for 5 s. The second ends its hold at 0.35 + 0.5 = 0.85 s, so it is
// still up at 0.75 s and gone by 1.3 s, after its slide-out ends at 1.15 s.
TEST_F(ToastTest, TwoRequestsInOneFrameShowOnlyTheSecondForItsOwnDuration) {
    model->Show("first", 5.0f);
    model->Show("second", 0.5f);
    EXPECT_EQ(Shown(), "second");
    Seconds(kIn + 0.4);
    EXPECT_TRUE(Visible());
    Seconds(0.15 + kOut + 0.1);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(presenter->IsAnimating());
}

TEST_F(ToastTest, ARequestWhileHoldingRestartsFromTheLeftEdgeWithTheNewText) {
    model->Show("first", 2.0f);
    Seconds(1.0);
    ASSERT_FLOAT_EQ(X(), 0.0f);
    // The new toast gets its full 3 s hold, counted from its own slide-in: 2 s of it pass before
    // the visibility check and the last 1 s after it.
    model->Show("second", 3.0f);
    EXPECT_EQ(Shown(), "second");
    EXPECT_FLOAT_EQ(X(), -kOffset);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Seconds(kIn);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // The first toast would have left by now.
    Seconds(2.0);
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Seconds(1.0 + kOut + 0.1);
    EXPECT_FALSE(Visible());
}

// At 1.0 s the first toast is halfway through its 0.3 s slide-out, which would end 0.15 s later.
// The checks come 0.5 s after the second request, well past that moment, when the new strip must
// be in place.
TEST_F(ToastTest, ARequestWhileTheOldToastLeavesIsNotHiddenByIt) {
    model->Show("first", 0.5f);
    Seconds(kIn + 0.5 + 0.15);
    ASSERT_GT(X(), 0.0f) << "the first toast is on its way out";
    model->Show("second", 2.0f);
    Seconds(kOut + 0.2);
    EXPECT_TRUE(Visible()) << "the old slide-out must not end by hiding the new toast";
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Shown(), "second");
    Seconds(2.0 + kOut);
    EXPECT_FALSE(Visible());
}

// Three seconds at time scale 0, six times the hold, must not end it. Once the scale is back, the
// wait covers a full hold and the slide-out. A zero hold still plays both slides.
TEST_F(ToastTest, TheHoldStandsStillWhileGameTimeDoesAndAZeroHoldHidesAtOnce) {
    model->Show("paused", 0.5f);
    Seconds(kIn);
    loop.SetTimeScale(0);
    Seconds(3.0);
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    loop.SetTimeScale(1);
    Seconds(0.5 + kOut + 0.1);
    EXPECT_FALSE(Visible());

    model->Show("brief", 0.0f);
    Seconds(kIn);
    EXPECT_TRUE(Visible());
    Seconds(0.05 + kOut + 0.05);
    EXPECT_FALSE(Visible());
}

// Close is called in three states: before a toast, early in one, and after it has hidden. It may
// not make a view, cut the hold short or raise a panel event.
TEST_F(ToastTest, CloseLeavesARunningToastAloneAndDoesNothingOnceItIsHidden) {
    panels->Close<ToasterMessageView>();
    EXPECT_FALSE(presenter->HasView()) << "closing a toast never shown makes nothing";
    model->Show("stay", 1.0f);
    Frames(2);
    panels->Close<ToasterMessageView>();
    panels->CloseAllPanels();
    Seconds(kIn + 0.5);
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Seconds(0.5 + kOut + 0.1);
    ASSERT_FALSE(Visible());
    panels->Close<ToasterMessageView>();
    Seconds(0.5);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(blocker->issued, 0);
    EXPECT_EQ(panelEvents, 0);
}

// The first Open is dropped, not queued: otherwise its events would add to the count, which is
// exactly 1 right after the second Open.
TEST_F(ToastTest, AnOpenRequestDuringAToastIsDroppedAndOneAfterwardsOpensTheStripAsAPanel) {
    model->Show("busy", 0.5f);
    Frames(2);
    panels->Open<ToasterMessageView>();
    Seconds(0.2);
    EXPECT_EQ(panelEvents, 0);
    EXPECT_EQ(blocker->issued, 0);
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
    Seconds(kIn + 0.5 + kOut);
    ASSERT_FALSE(presenter->IsAnimating());

    panels->Open<ToasterMessageView>();
    EXPECT_EQ(panelEvents, 1) << "the base open runs once no toast does";
    EXPECT_TRUE(presenter->IsAnimating());
}

class RecordingToasts : public IToasterMessageModel {
  public:
    engine::rx::Observable<ToasterMessageData> OnShow() const override { return nullptr; }
    void Show(const std::string& message, float secondsDuration) override {
        shown.push_back({message, secondsDuration});
    }
    std::vector<ToasterMessageData> shown;
};

struct VideoStateCase {
    const char* name;
    VideoAdState state;
    const char* message;  // null: no toast
};

const VideoStateCase kVideoStates[] = {
    {"Loading", VideoAdState::Loading, "No ads"},
    {"NotAvailable", VideoAdState::NotAvailable, "No ads"},
    {"NoInternet", VideoAdState::NoInternet, "Offline"},
    {"Available", VideoAdState::Available, nullptr},
};

class VideoStateToastTest : public ::testing::TestWithParam<VideoStateCase> {
  protected:
    // The manager is shared by the whole process, so the table and language stay set after the
    // test. The short texts make it plain which key was used.
    void SetUp() override {
        auto& manager = engine::localization::LocalizationManager::Shared();
        manager.AddTable(
            engine::localization::LocalizationTable("en", "English",
                                                    {{"ad_video_state_message_no_ads", "No ads"},
                                                     {"ad_video_state_message_no_internet", "Offline"}}));
        manager.SetCurrentLanguage("en");
    }
};

TEST_P(VideoStateToastTest, ToastsWhyThereIsNoVideoForOneAndAHalfSeconds) {
    RecordingToasts toasts;
    ToasterMessageExtensions::ShowForVideoState(toasts, GetParam().state);
    if (!GetParam().message) {
        EXPECT_TRUE(toasts.shown.empty());
        return;
    }
    ASSERT_EQ(toasts.shown.size(), 1u);
    EXPECT_EQ(toasts.shown[0].Message, GetParam().message);
    EXPECT_FLOAT_EQ(toasts.shown[0].SecondsDuration, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Toasts, VideoStateToastTest, ::testing::ValuesIn(kVideoStates),
                         [](const auto& info) { return std::string(info.param.name); });

// Caught by hand rather than with EXPECT_THROW, so that the text carrying the bad value can be
// compared. The throw must come before a toast is requested.
TEST(VideoStateToastEdgeTest, AnUnknownStateIsOutOfRange) {
    RecordingToasts toasts;
    try {
        ToasterMessageExtensions::ShowForVideoState(toasts, static_cast<VideoAdState>(9));
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()), "videoAdState: 9");
    }
    EXPECT_TRUE(toasts.shown.empty());
}

}  // namespace
}  // namespace qf::widgettesting
