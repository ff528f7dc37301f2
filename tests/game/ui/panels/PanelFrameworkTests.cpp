/*
 * Exercises the panel service, its presenters and the input blocker on a frame loop that the tests
 * advance by hand. The fixture writes small JSON templates, binds view types to them and creates
 * presenters, each registered with the service through a scope. Tests request opens and closes on
 * a presenter or by view type, run frames until the animations end, and compare a journal of
 * service events with the expected order. A presenter drops requests made while it animates, so
 * steps that must take effect are separated by settling. Later cases cover the return stack,
 * failing closes, destroyed views and the shipped configs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/di/Context.h"
#include "engine/ui/UiTesting.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/ui/panels/PanelConfig.h"
#include "tests/game/ui/UiFrameworkWorld.h"

namespace qf::uiframeworktesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opens its view and wires the close button, as a real panel does.
template <class TView>
class ClosablePresenter : public CountingPresenter<TView> {
  public:
    using CountingPresenter<TView>::CountingPresenter;

  protected:
    // The subscription goes into the presenter's own Disposer, so it ends with the scope; the
    // handler captures a bare this and must not be called after the presenter is gone.
    void InitializeView() override {
        CountingPresenter<TView>::InitializeView();
        AddTo(this->View().CloseButton()->OnButtonClicked()->Subscribe(
                  [this](const engine::rx::Unit&) { this->Close(); }),
              *this->Disposer());
    }
};

// Its close always fails, as a broken panel's would.
class ThrowingPresenter : public CountingPresenter<GammaView> {
  public:
    using CountingPresenter::CountingPresenter;

    // The unreachable co_return makes this function a coroutine, so the exception is stored in the
    // returned task and met by whoever awaits it. Without it the throw would leave the call
    // itself, which is a different failure path.
    engine::task::Task<> CloseAsync() override {
        throw std::runtime_error("close failed");
        co_return;
    }
};

// No vectors are given here: the slide takes its distance from the scaler's reference width, as
// the case table's -1000 and 1000 show.
const char* const kSlideConfig =
    R"({"objects": [{"name": "Slide", "components": [{"type": "PanelConfig", "fields": {
  "_panelAnimationType": 0, "_animateInDuration": 0.5, "_animateInEase": 0,
  "_animateOutDuration": 0.5, "_animateOutEase": 0}}]}]})";
// The in vector is the scale the opening starts from and the out vector the scale the closing ends
// at: the x scale goes 0.5 to 1 on opening and 1 to 0.2 on closing.
const char* const kPunchConfig =
    R"({"objects": [{"name": "Punch", "components": [{"type": "PanelConfig", "fields": {
  "_panelAnimationType": 1, "_animateInDuration": 0.5, "_animateInEase": 0, "_animateInVector3": [0.5, 0.5, 1],
  "_animateOutDuration": 0.5, "_animateOutEase": 0, "_animateOutVector3": [0.2, 0.2, 1]}}]}]})";

// A panel of that view type over the authored frame, its scaler's reference width 1000 (not the
// screen's 1080), so the slide distance shows where it comes from.
std::string PanelTemplate(const std::string& viewType, const std::string& config) {
    // The view type names both the object and its component, so "AlphaView" gives an object called
    // AlphaViewPanel, the name tests search for. The refs starting with "frame" point into the
    // nested template, whose id has to stay "frame" for them to resolve.
    return R"({"objects": [{"name": ")" + viewType + R"(Panel", "components": [{"type": ")" + viewType +
           R"(", "fields": {
      "_panelConfig": {"template": ")" +
           config + R"("}, "_panelRect": {"ref": "frame/panel"},
      "_canvas": {"ref": "frame"}, "_canvasScaler": {"ref": "frame"}, "_closeButton": {"ref": "frame/close"}}}],
      "children": [{"id": "frame", "template": "templates/panels/PanelBase.json",
                    "overrides": {"scaler": {"fields": {"referenceResolution": [1000, 1920]}}}}]}]})";
}

// Public, so table cases can drive it.
class PanelTest : public UiFrameworkWorld {
  public:
    void SetUp() override { Build("templates/test/Slide.json"); }

    // The order matters: the templates are written before they are loaded, the services and view
    // bindings exist before the presenters are instantiated, and listening starts last. GammaView
    // gets a binding but no presenter, so tests that need one make their own flavour.
    void Build(const std::string& config) {
        Write("templates/test/Slide.json", kSlideConfig);
        Write("templates/test/Punch.json", kPunchConfig);
        for (const char* view : {"AlphaView", "BetaView", "GammaView"})
            Write(std::string("templates/test/") + view + ".json", PanelTemplate(view, config));
        BindRootServices();
        BindTemplate<AlphaView>(*container, TemplateComponent<AlphaView>("templates/test/AlphaView.json"));
        BindTemplate<BetaView>(*container, TemplateComponent<BetaView>("templates/test/BetaView.json"));
        BindTemplate<GammaView>(*container, TemplateComponent<GammaView>("templates/test/GammaView.json"));
        // Creating a presenter registers it with the service, so alpha and beta account for the
        // two registrations a fresh fixture has.
        alpha = Make<ClosablePresenter<AlphaView>>(alphaScope);
        beta = Make<ClosablePresenter<BetaView>>(betaScope);
        Listen();
    }

    template <class P>
    std::shared_ptr<P> Make(const std::shared_ptr<Disposer>& scope) {
        // The scope is handed over as an explicit argument and decides how long the registration
        // lasts: disposing it takes the presenter out of the service.
        return container->Instantiate<P>(std::static_pointer_cast<IDisposer>(scope));
    }

    void Listen() {
        // The outer lambda makes one listener per event. It captures the label as a bare pointer,
        // which holds because the labels are string literals. The blocker is sampled when the
        // event fires, so "Closed Beta blocked" means that input was blocked at that very moment.
        const auto note = [this](const char* what) {
            return [this, what](const std::type_index& type) {
                journal.push_back(std::string(what) + " " + ShortName(type) +
                                  (blocker->IsBlocked() ? " blocked" : ""));
            };
        };
        subscriptions.push_back(panels->OnBeforeOpen()->Subscribe(note("BeforeOpen")));
        subscriptions.push_back(panels->OnOpened()->Subscribe(note("Opened")));
        subscriptions.push_back(panels->OnBeforeClose()->Subscribe(note("BeforeClose")));
        subscriptions.push_back(panels->OnClosed()->Subscribe(note("Closed")));
    }

    // Returns the entries and leaves the journal empty, so the next check sees just what happened
    // since.
    std::vector<std::string> TakeJournal() { return std::exchange(journal, {}); }

    // Longer than two test animations one after the other.
    void Settle() { Frames(25); }

    // One scope per presenter lets a test end a single registration while the others stay. The
    // gamma scope is empty until a test makes a presenter on it.
    std::shared_ptr<Disposer> alphaScope = std::make_shared<Disposer>();
    std::shared_ptr<Disposer> betaScope = std::make_shared<Disposer>();
    std::shared_ptr<Disposer> gammaScope = std::make_shared<Disposer>();
    std::shared_ptr<ClosablePresenter<AlphaView>> alpha;
    std::shared_ptr<ClosablePresenter<BetaView>> beta;
    std::vector<std::string> journal;
    std::vector<engine::rx::DisposablePtr> subscriptions;
};

// --- opening and closing ---

struct AnimationCase {
    const char* name;
    const char* config;
    // What the animation moves: the anchored x of the panel card or its scale.
    float (*progress)(PanelView&);
    // The end of the closing is a separate value because it need not be where the opening began:
    // the slide enters from -1000 and leaves towards 1000.
    float openFrom;
    float openTo;
    float closeTo;
};

float AnchoredX(PanelView& view) { return view.PanelRect()->AnchoredPosition().x; }
float ScaleX(PanelView& view) { return view.PanelRect()->GetTransform().LocalScale().x; }

class PanelAnimationTest : public PanelTest, public ::testing::WithParamInterface<AnimationCase> {
  protected:
    void SetUp() override { Build(GetParam().config); }
};

TEST_P(PanelAnimationTest, OpensAndClosesWithItsAnimationOnUnscaledTime) {
    const AnimationCase& c = GetParam();
    // With scaled time stopped, an animation driven by it would stay at its start, and the halfway
    // checks below would fail.
    loop.SetTimeScale(0);

    alpha->Open();
    Frames(1);
    PanelView& view = alpha->View();
    EXPECT_TRUE(view.Visible());
    EXPECT_TRUE(alpha->IsAnimating());
    // Five frames of 0.05 seconds are about half of the 0.5 second animation, so the value must
    // lie strictly between the two ends. Using min and max keeps the check free of the direction
    // of movement.
    Frames(4);
    const float halfway = c.progress(view);
    EXPECT_GT(halfway, std::min(c.openFrom, c.openTo));
    EXPECT_LT(halfway, std::max(c.openFrom, c.openTo));
    Settle();
    EXPECT_FLOAT_EQ(c.progress(view), c.openTo);
    EXPECT_FALSE(alpha->IsAnimating());
    EXPECT_TRUE(panels->AnyPanelsOpen()->Value());

    alpha->Close();
    Frames(5);
    // The view has to stay visible until the closing animation is over; hiding it at the request
    // would cut the animation off.
    EXPECT_TRUE(view.Visible());
    EXPECT_NE(c.progress(view), c.closeTo);
    Settle();
    EXPECT_FLOAT_EQ(c.progress(view), c.closeTo);
    EXPECT_FALSE(view.Visible());
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());

    // The cached tween is rewound: the second open starts where the first did.
    alpha->Open();
    Frames(1);
    // One frame covers a tenth of the animation: the slide stands at -1000 + 1000 * 0.1 = -900 and
    // the punch at 0.5 + 0.5 * 0.1 = 0.55. A tween that was not rewound would show the end value
    // here.
    EXPECT_NEAR(c.progress(view), c.openFrom + (c.openTo - c.openFrom) * 0.1f, 1e-3f);
    Settle();
    EXPECT_FLOAT_EQ(c.progress(view), c.openTo);
    // Still 1 after two opens: the view is set up on the first open and reused afterwards.
    EXPECT_EQ(alpha->viewInitializations, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PanelAnimationTest,
    ::testing::Values(AnimationCase{"Slide", "templates/test/Slide.json", AnchoredX, -1000, 0, 1000},
                      AnimationCase{"Punch", "templates/test/Punch.json", ScaleX, 0.5f, 1, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, EventsComeInOrderAndTheBlockerHoldsOnlyWhileAnimating) {
    // The overlay is inactive at this point, so the search has to include inactive objects to find
    // it.
    auto* overlayView = manager->FindObjectOfType<RaycastBlockerView>(true);
    ASSERT_NE(overlayView, nullptr) << "the blocker overlay is made with the service";
    engine::scene::GameObject* overlay = &overlayView->GetGameObject();
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_EQ(manager->Find("AlphaViewPanel"), nullptr) << "no view before the first open";

    alpha->Open();
    // No frame has run yet: the block begins inside the Open call, which leaves no gap for a tap
    // between the request and the first frame.
    EXPECT_TRUE(blocker->IsBlocked());
    EXPECT_TRUE(overlay->ActiveSelf());
    Settle();
    EXPECT_FALSE(overlay->ActiveSelf());
    alpha->Close();
    Settle();
    // Both "before" events fire with the block already held, and both "after" events once it has
    // been released.
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeOpen Alpha blocked", "Opened Alpha",
                                           "BeforeClose Alpha blocked", "Closed Alpha"));
    EXPECT_FALSE(blocker->IsBlocked());
}

TEST_F(PanelTest, TheBlockerSwallowsTapsWhileAPanelAnimates) {
    alpha->Open();
    Settle();
    const char* close = "AlphaViewPanel/PanelFrame/Panel/CloseButton";
    // The press looks the button up by its path but still needs the button to be the thing hit, so
    // Reached turns false when something covers it.
    ASSERT_TRUE(engine::ui::PressByPath(close, *ui, *manager).Reached);
    EXPECT_TRUE(alpha->IsAnimating()) << "the close button closes the panel";
    // One frame in, the button is still on the screen, under the overlay.
    Frames(1);
    EXPECT_FALSE(engine::ui::PressByPath(close, *ui, *manager).Reached)
        << "the overlay is on top while it slides";
    Settle();
    // A single close in the journal shows that the second press started nothing.
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeOpen Alpha blocked", "Opened Alpha",
                                           "BeforeClose Alpha blocked", "Closed Alpha"));
}

TEST_F(PanelTest, RequestsWhileAnimatingAreDropped) {
    alpha->Open();
    Frames(2);
    // Both requests arrive during the opening and are lost, not queued: the panel stays open after
    // settling although a close was asked for, and the dropped calls raise no events.
    alpha->Open();
    alpha->Close();
    Settle();
    EXPECT_TRUE(alpha->View().Visible());
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeOpen Alpha blocked", "Opened Alpha"));

    alpha->Close();
    Frames(2);
    alpha->Open();
    Settle();
    EXPECT_FALSE(alpha->View().Visible());
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeClose Alpha blocked", "Closed Alpha"));
}

TEST_F(PanelTest, OpeningAnOpenPanelReplaysItAndOneCloseClearsAnyPanelsOpen) {
    alpha->Open();
    Settle();
    alpha->Open();
    Frames(1);
    // One frame into the replay the card is at -900, well left of its resting place at 0.
    EXPECT_LT(alpha->View().PanelRect()->AnchoredPosition().x, -800) << "back at the left edge";
    Settle();
    // The type is listed once despite two opens. A second entry would survive the close below and
    // keep AnyPanelsOpen true.
    EXPECT_THAT(panels->OpenPanels(), ElementsAre(std::type_index(typeid(AlphaView))));

    alpha->Close();
    Settle();
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
    EXPECT_THAT(panels->OpenPanels(), IsEmpty());
}

TEST_F(PanelTest, CloseOfANeverOpenedPanelCreatesNothing) {
    // Both routes are tried, the presenter's own and the service's, because either could create
    // the view just to hide it.
    alpha->Close();
    panels->Close<AlphaView>();
    Settle();
    EXPECT_FALSE(alpha->HasView());
    EXPECT_EQ(alpha->viewInitializations, 0);
    EXPECT_EQ(manager->Find("AlphaViewPanel"), nullptr);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(PanelTest, UnregisteredViewTypesAreIgnoredSilently) {
    AppLogCapture appLog;
    // Logging is switched on so that the empty logs below prove silence and not merely a disabled
    // logger.
    panels->SetLogsEnabled(true);
    panels->Open<OrphanView>();
    panels->Close<OrphanView>();
    panels->CloseAllPanelsAndOpen<OrphanView>();
    Settle();
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_THAT(serviceLogger->Entries(), IsEmpty());
    EXPECT_THAT(appLog.Messages, IsEmpty());
    // The return switch must be back on, or still on, after CloseAllPanelsAndOpen for an unknown
    // type; left off, later closes would no longer bring panels back.
    EXPECT_TRUE(panels->PanelToReturnEnabled());
}

TEST_F(PanelTest, ServiceOpensAndClosesByViewType) {
    panels->Open<BetaView>();
    Settle();
    EXPECT_TRUE(beta->View().Visible());
    EXPECT_FALSE(alpha->HasView());
    // Closes by runtime type, while the opening above used the template form; both have to reach
    // the same presenter.
    panels->Close(typeid(BetaView));
    Settle();
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeOpen Beta blocked", "Opened Beta",
                                           "BeforeClose Beta blocked", "Closed Beta"));
}

// --- registration ---

TEST_F(PanelTest, ASecondPresenterForAViewTypeIsRefusedWithAnError) {
    // This error goes to the application log, so it appears although the service's own logging has
    // not been enabled.
    AppLogCapture appLog;
    auto secondScope = std::make_shared<Disposer>();
    std::shared_ptr<AlphaPresenter> second;
    ASSERT_NO_THROW(second = Make<AlphaPresenter>(secondScope)) << "composition goes on";
    EXPECT_EQ(panels->Find(typeid(AlphaView)), alpha.get());
    ASSERT_EQ(appLog.Messages.size(), 1u);
    EXPECT_NE(appLog.Messages[0].find("Trying to Add a second panel presenter for the same view type | "
                                      "PanelType: [AlphaView]"),
              std::string::npos)
        << appLog.Messages[0];

    // Disposing the refused presenter's scope must not remove by view type alone, since that would
    // take out alpha, which holds the registration.
    secondScope->Dispose();
    EXPECT_EQ(panels->Find(typeid(AlphaView)), alpha.get())
        << "the refused one's scope takes nothing with it";
    panels->Open<AlphaView>();
    Settle();
    EXPECT_TRUE(alpha->View().Visible());
    EXPECT_FALSE(second->HasView());
}

TEST_F(PanelTest, RegisteringTheSamePresenterTwiceKeepsOneRegistration) {
    panels->SetLogsEnabled(true);
    // The same presenter with the same scope. The count stays at 2, for alpha and beta.
    panels->Register(*alpha, *alphaScope);
    ASSERT_EQ(serviceLogger->Entries().size(), 1u);
    EXPECT_EQ(serviceLogger->Entries()[0].Message, "Trying to Add an already registered panel");
    EXPECT_EQ(serviceLogger->Entries()[0].Description, "PanelType: [AlphaView]");
    EXPECT_EQ(panels->RegisteredCount(), 2u);

    alphaScope->Dispose();
    EXPECT_EQ(panels->Find(typeid(AlphaView)), nullptr);
    // Had the repeated call added its own clean-up to the scope, disposal would try to remove the
    // panel twice and log a second entry.
    EXPECT_EQ(serviceLogger->Entries().size(), 1u)
        << "de-registered once, without \"Can't de-register panel\"";
}

TEST_F(PanelTest, TheServiceLogsNothingUnlessAskedTo) {
    // Neither call is idle: with logging enabled, the repeated registration and the return with no
    // open panel each write an entry.
    panels->Register(*alpha, *alphaScope);
    panels->OpenAndReturn<BetaView>();
    EXPECT_THAT(serviceLogger->Entries(), IsEmpty());
}

TEST_F(PanelTest, EndingTheScopeDeRegistersAndDropsTheOpenEntry) {
    alpha->Open();
    Settle();
    ASSERT_TRUE(panels->AnyPanelsOpen()->Value());
    // The open entry goes with the registration, so AnyPanelsOpen turns false even though the view
    // is still showing.
    alphaScope->Dispose();
    EXPECT_EQ(panels->Find(typeid(AlphaView)), nullptr);
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
    panels->Close<AlphaView>();
    Settle();
    EXPECT_TRUE(alpha->View().Visible()) << "no presenter is reached any more";
}

TEST_F(PanelTest, APanelOfASceneContextComesAndGoesWithIt) {
    engine::di::Context scene(container);
    scene.AddInstaller([](engine::di::Container& c) {
        // The scene binds its own IDisposer, so the panel's registration lasts as long as the
        // scene and not as long as the parent container, where the panel service lives.
        c.Bind<IDisposer, engine::rx::IDisposable>().To<Disposer>().AsSingle();
        c.BindInterfacesAndSelfTo<GammaPresenter>().AsSingle();
    });
    scene.Run();
    auto gamma = scene.GetContainer()->Resolve<GammaPresenter>();
    EXPECT_EQ(panels->Find(typeid(GammaView)), gamma.get());
    panels->Open<GammaView>();
    Settle();
    ASSERT_TRUE(gamma->View().Visible());
    // Taken before the scene ends because it is read afterwards: disposing the scene hides the
    // view but leaves the object in place.
    PanelView* view = &gamma->View();

    scene.Dispose();
    EXPECT_EQ(panels->Find(typeid(GammaView)), nullptr);
    EXPECT_FALSE(view->Visible()) << "disposal hides the view";
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
}

// --- the return stack ---

TEST_F(PanelTest, OpenAndReturnReopensThePanelItReplaced) {
    alpha->Open();
    Settle();
    TakeJournal();

    panels->OpenAndReturn<BetaView>();
    // The switch is off while Alpha makes way for Beta, so closing Alpha is not taken as a cue to
    // bring another panel back.
    EXPECT_FALSE(panels->PanelToReturnEnabled());
    Settle();
    EXPECT_TRUE(panels->PanelToReturnEnabled());
    EXPECT_THAT(panels->PanelStack(), ElementsAre(std::type_index(typeid(AlphaView))));
    // Alpha closes completely before Beta starts to open. The two animations take about 20 frames,
    // which one Settle of 25 covers.
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeClose Alpha blocked", "Closed Alpha",
                                           "BeforeOpen Beta blocked", "Opened Beta"));

    beta->Close();
    Settle();
    // The service's own handler reopens Alpha before later listeners hear of Beta's close.
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeClose Beta blocked", "BeforeOpen Alpha blocked",
                                           "Closed Beta blocked", "Opened Alpha"));
    // The return uses up the entry; otherwise a later close could bring Alpha back again.
    EXPECT_THAT(panels->PanelStack(), IsEmpty());
    EXPECT_TRUE(alpha->View().Visible());
}

TEST_F(PanelTest, OpenAndReturnWithNothingOpenedLogsAndJustOpens) {
    panels->SetLogsEnabled(true);
    panels->OpenAndReturn<BetaView>();
    Settle();
    // One entry in total: having nothing to return to is reported but does not stop the opening.
    ASSERT_EQ(serviceLogger->Entries().size(), 1u);
    EXPECT_EQ(serviceLogger->Entries()[0].Message, "No open panels to return to.");
    EXPECT_TRUE(beta->View().Visible());
    EXPECT_THAT(panels->PanelStack(), IsEmpty());
    EXPECT_TRUE(panels->PanelToReturnEnabled());
}

struct ForgottenCase {
    const char* name;
    // Runs while alpha is open and brings about a state in which there is nothing to remember. A
    // plain function pointer cannot capture, so the fixture is passed in and its public members
    // are used.
    void (*before)(PanelTest&);
};

class OpenAndReturnForgetsTest : public PanelTest, public ::testing::WithParamInterface<ForgottenCase> {};

TEST_P(OpenAndReturnForgetsTest, OnlyAnOpenRegisteredOtherPanelIsRemembered) {
    alpha->Open();
    Settle();
    GetParam().before(*this);

    panels->OpenAndReturn<BetaView>();
    Settle();
    EXPECT_THAT(panels->PanelStack(), IsEmpty());
    EXPECT_TRUE(beta->View().Visible());
    EXPECT_TRUE(panels->PanelToReturnEnabled());
    // Drops the entries of the preparation, which differ from case to case, so the check below is
    // about Beta's close alone.
    TakeJournal();
    beta->Close();
    Settle();
    EXPECT_THAT(TakeJournal(), ElementsAre("BeforeClose Beta blocked", "Closed Beta"))
        << "nothing comes back";
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenAndReturnForgetsTest,
                         ::testing::Values(ForgottenCase{"ClosedSince",
                                                         [](PanelTest& t) {
                                                             t.alpha->Close();
                                                             t.Settle();
                                                         }},
                                           ForgottenCase{"NoLongerRegistered",
                                                         [](PanelTest& t) { t.alphaScope->Dispose(); }},
                                           ForgottenCase{"TheRequestedPanelItself",
                                                         [](PanelTest& t) {
                                                             // Leaves Beta as the one open panel, which is also
                                                             // the one requested. Remembering it would make Beta
                                                             // reopen itself after its own close.
                                                             t.alpha->Close();
                                                             t.Settle();
                                                             t.beta->Open();
                                                             t.Settle();
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, AFailingCloseStillOpensAndRestoresTheReturnSwitch) {
    UnobservedErrors errors;
    // Registration order beta, gamma, alpha: the failing one sits in the middle.
    alphaScope->Dispose();
    // Opening works as usual for this presenter; just its close throws.
    auto gamma = Make<ThrowingPresenter>(gammaScope);
    auto lateScope = std::make_shared<Disposer>();
    auto lateAlpha = Make<ClosablePresenter<AlphaView>>(lateScope);
    gamma->Open();
    Settle();

    panels->OpenAndReturn<BetaView>();
    Settle();
    EXPECT_TRUE(beta->View().Visible());
    EXPECT_THAT(panels->PanelStack(), IsEmpty()) << "a panel that did not close is not returned to";
    EXPECT_TRUE(panels->PanelToReturnEnabled());

    // Now an open panel is registered after the failing one, so its close shows whether the loop
    // goes on past the exception.
    lateAlpha->Open();
    Settle();
    panels->CloseAllPanelsAndOpen<BetaView>();
    Settle();
    Settle();
    EXPECT_FALSE(lateAlpha->View().Visible()) << "the closes after the failing one still run";
    EXPECT_TRUE(beta->View().Visible()) << "and the requested panel opens";
    EXPECT_TRUE(panels->PanelToReturnEnabled());
    // One error for each of the two requests that tried to close gamma: neither is swallowed, and
    // neither is reported twice.
    EXPECT_THAT(errors.Messages, ElementsAre("close failed", "close failed"));
    lateScope->Dispose();
}

TEST_F(PanelTest, CloseAllPanelsAndOpenClosesOneAfterAnotherAndKeepsTheStack) {
    auto gamma = Make<GammaPresenter>(gammaScope);
    gamma->Open();
    Settle();
    // Puts Gamma on the return stack, and Beta is then opened on top without touching that stack.
    panels->OpenAndReturn<AlphaView>();
    Settle();
    beta->Open();
    Settle();
    ASSERT_THAT(panels->PanelStack(), ElementsAre(std::type_index(typeid(GammaView))));
    TakeJournal();

    panels->CloseAllPanelsAndOpen<GammaView>();
    EXPECT_FALSE(panels->PanelToReturnEnabled());
    // Two closes and one opening run in sequence, about 30 frames, which is more than a single
    // Settle of 25.
    Settle();
    Settle();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("BeforeClose Alpha blocked", "Closed Alpha", "BeforeClose Beta blocked",
                            "Closed Beta", "BeforeOpen Gamma blocked", "Opened Gamma"));
    // With the switch off, the closes of Alpha and Beta did not consume the entry, so Gamma opened
    // once, by the request and not by a return.
    EXPECT_THAT(panels->PanelStack(), ElementsAre(std::type_index(typeid(GammaView))));
    EXPECT_TRUE(panels->PanelToReturnEnabled());
}

TEST_F(PanelTest, CloseAllPanelsStartsEveryCloseAtOnce) {
    alpha->Open();
    // Beta opens while Alpha is still animating: requests are dropped per presenter, not for the
    // whole service.
    beta->Open();
    Settle();
    panels->CloseAllPanels();
    // Checked before a frame runs: both closes have started already, unlike CloseAllPanelsAndOpen,
    // which waits for one before it starts the next.
    EXPECT_TRUE(alpha->IsAnimating());
    EXPECT_TRUE(beta->IsAnimating());
    EXPECT_TRUE(panels->PanelToReturnEnabled());
    Settle();
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
}

// --- failures ---

TEST_F(PanelTest, ADestroyedViewEndsItsAnimationAndReleasesTheBlocker) {
    UnobservedErrors errors;
    alpha->Open();
    Frames(3);
    // Destroys the view in the middle of its opening. The animating flag and the block must clear
    // at once, since no later frame could finish the animation and input would stay blocked.
    manager->DestroyImmediate(alpha->View().GetGameObject());
    EXPECT_FALSE(alpha->IsAnimating());
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(alpha->HasView());

    alpha->Open();
    alpha->Close();
    Settle();
    EXPECT_FALSE(blocker->IsBlocked());
    EXPECT_FALSE(alpha->IsAnimating());
    // A single error for the whole sequence, including the open and close requested after the view
    // was gone.
    ASSERT_EQ(errors.Messages.size(), 1u);
    EXPECT_NE(errors.Messages[0].find("has been destroyed"), std::string::npos) << errors.Messages[0];
}

TEST_F(PanelTest, AnUnknownAnimationTypeIsAConfigurationError) {
    auto& config = manager->CreateGameObject("Config").AddComponent<PanelConfig>();
    auto& rect = manager->CreateGameObject("Rect").AddComponent<engine::ui::RectTransform>();
    // The cast yields a value that no animation is defined for. Show and hide pick their animation
    // separately, so both are checked.
    config.Set(static_cast<PanelAnimationType>(7), 0.1f, engine::tween::Ease::Linear, glm::vec3(1), 0.1f,
               engine::tween::Ease::Linear, glm::vec3(1));
    EXPECT_THROW(config.CreateShowAnimation(rect, 100, nullptr), std::out_of_range);
    EXPECT_THROW(config.CreateHideAnimation(rect, 100, nullptr), std::out_of_range);
}

}  // namespace
}  // namespace qf::uiframeworktesting

namespace qf::uiframeworktesting {
namespace {

struct AuthoredConfigCase {
    const char* name;
    const char* file;
    PanelAnimationType type;
};

class AuthoredPanelConfigTest : public PanelTest, public ::testing::WithParamInterface<AuthoredConfigCase> {
  public:
    // The shipped config path is put into the same generated panel template. Build writes its own
    // files under templates/test, so it does not overwrite the shipped ones.
    void SetUp() override { Build(GetParam().file); }
};

TEST_P(AuthoredPanelConfigTest, TheShippedConfigsOpenAndCloseAPanelOverTheShippedFrame) {
    PanelConfig* config = TemplateComponent<PanelConfig>(GetParam().file).Get();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetPanelAnimationType(), GetParam().type);
    EXPECT_GT(config->AnimateInDuration(), 0.0f);
    EXPECT_GT(config->AnimateOutDuration(), 0.0f);

    alpha->Open();
    // Settle spans 25 frames of 0.05 seconds, so a shipped opening longer than 1.25 seconds would
    // still be under way here and fail the checks.
    Settle();
    EXPECT_TRUE(alpha->View().Visible());
    // Position and scale are both checked for both types, so a slide has to leave the scale at 1
    // and a punch has to leave the card at x 0.
    EXPECT_FLOAT_EQ(alpha->View().PanelRect()->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(alpha->View().PanelRect()->GetTransform().LocalScale().x, 1.0f);
    alpha->Close();
    Settle();
    EXPECT_FALSE(alpha->View().Visible());
    EXPECT_FALSE(blocker->IsBlocked());
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, AuthoredPanelConfigTest,
    ::testing::Values(AuthoredConfigCase{"Slide", "templates/panels/PanelSlideConfig.json",
                                         PanelAnimationType::SlideHorizontal},
                      AuthoredConfigCase{"Punch", "templates/panels/PanelPunchConfig.json",
                                         PanelAnimationType::PunchScale}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::uiframeworktesting
