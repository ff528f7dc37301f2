/*
 * Checks how cheat containers register with the debug panel, pass property changes on and leave
 * again, using a small sample container and two fake services instead of the whole game. The
 * fixture starts a panel on its own frame loop for each test and shuts it down afterwards. A
 * container joins the panel in Initialize and leaves it in Dispose, so its options have to exist
 * before Initialize is called. The last test gives two game containers nothing to act on and
 * expects logged errors, not exceptions.
 */
#ifdef QF_DEVELOPMENT_BUILD

#include "game/debug/cheats/CheatContainer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/debugpanel/DebugPanel.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/debug/cheats/GraphicsCheatContainer.h"
#include "game/debug/cheats/MainScreenCheatContainer.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

// A member value and, when asked, a dynamic button.
class SampleCheats final : public CheatContainer {
  public:
    explicit SampleCheats(bool withDynamicOption) {
        // Added while the container is being built, so the option is already there when Initialize
        // registers with the panel. The 7 is the sort priority that the first test reads back.
        if (withDynamicOption)
            AddMethod(
                "Dynamic", [this] { ++dynamicPresses; }, 7);
    }
    std::string CategoryName() const override { return "Sample"; }

    // Takes any name, even one that matches no member, so a test can show that the panel reacts to
    // the matching name only.
    void Announce(const std::string& name) { OnPropertyChanged(name); }
    std::shared_ptr<engine::debugpanel::DebugOption> AddLater() {
        return AddMethod(
            "Later", [] {}, 8);
    }

    int value = 1;
    int dynamicPresses = 0;

  protected:
    // The accessors capture this and work on the field directly, so the container has to stay
    // alive and in place while the panel can call them.
    void DescribeMembers(CheatMembers& members) override {
        members.Property<int>(
            "Value", [this] { return value; }, [this](int next) { value = next; });
        // This button does not go under "Sample": the panel lists it in its DefaultCategory.
        members.UncategorisedMethod("Loose", [] {});
    }
};

// A shop whose lists all stay empty. The getters hand out references to the members, so the shop
// has to outlive whoever keeps one.
class OfferlessShop : public IShopModel {
  public:
    const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& Expanded() const override { return expanded; }
    const std::vector<std::shared_ptr<ICoinIapPackageModel>>& CoinIapPackages() const override {
        return coins;
    }
    const std::vector<std::shared_ptr<IBundleIapPackageModel>>& BundleIapPackages() const override {
        return bundles;
    }
    const std::vector<std::shared_ptr<IProgressionOfferModel>>& ProgressionOfferPackages() const override {
        return progression;
    }
    const std::vector<std::shared_ptr<IGenericOfferModel>>& OtherOffers() const override { return others; }
    const std::map<IapType, std::vector<std::shared_ptr<IOfferPackageModel>>>& OffersByType() const override {
        return byType;
    }

    std::shared_ptr<engine::rx::ReactiveProperty<bool>> expanded =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    std::vector<std::shared_ptr<ICoinIapPackageModel>> coins;
    std::vector<std::shared_ptr<IBundleIapPackageModel>> bundles;
    std::vector<std::shared_ptr<IProgressionOfferModel>> progression;
    std::vector<std::shared_ptr<IGenericOfferModel>> others;
    std::map<IapType, std::vector<std::shared_ptr<IOfferPackageModel>>> byType;
};

// Counts the three calls that open a panel and ignores the rest, so a count of 0 shows that no
// panel was opened by any of those ways.
class CountingPanels : public IPanelManagementService {
  public:
    void Open(std::type_index) override { ++opened; }
    void Close(std::type_index) override {}
    void OpenAndReturn(std::type_index) override { ++opened; }
    void Register(IPanelPresenter&, IDisposer&) override {}
    const PanelEvents& OnBeforeClose() const override { return events; }
    const PanelEvents& OnBeforeOpen() const override { return events; }
    const PanelEvents& OnClosed() const override { return events; }
    const PanelEvents& OnOpened() const override { return events; }
    engine::rx::ReadOnlyReactiveProperty<bool> AnyPanelsOpen() const override { return anyOpen; }
    void ClearPanelStack() override {}
    void CloseAllPanels() override {}
    void CloseAllPanelsAndOpen(std::type_index) override { ++opened; }

    int opened = 0;
    PanelEvents events = std::make_shared<engine::rx::Subject<std::type_index>>();
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> anyOpen =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
};

class CheatContainerTest : public ::testing::Test {
  protected:
    CheatContainerTest() : panel(engine::debugpanel::DebugPanel::Initialize(loop)) {}
    // The destructor body runs before the members are destroyed, so the panel is shut down while
    // the loop it was started on still exists.
    ~CheatContainerTest() override { engine::debugpanel::DebugPanel::Shutdown(); }

    // Has to be declared before panel: members are built in this order, and panel's initializer
    // already uses the loop.
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(1.0 / 60)}};
    std::shared_ptr<engine::debugpanel::DebugPanel> panel;
};

TEST_F(CheatContainerTest, RegistersItsMembersAndItsDynamicOptionsOnlyWhenItHasSomeAtStart) {
    SampleCheats membersOnly(false);
    membersOnly.Initialize();
    EXPECT_EQ(panel->ContainerCount(), 1u) << "a container with members only registers just itself";
    EXPECT_NE(panel->Find("Sample", "Value"), nullptr);
    EXPECT_NE(panel->Find(engine::debugpanel::DebugPanel::DefaultCategory, "Loose"), nullptr);
    membersOnly.AddLater();
    EXPECT_EQ(panel->Find("Sample", "Later"), nullptr) << "added after the start: never registered";

    SampleCheats withDynamic(true);
    withDynamic.Initialize();
    // Three because membersOnly counts once and this container twice: once for itself and once for
    // its dynamic options.
    EXPECT_EQ(panel->ContainerCount(), 3u);
    EXPECT_TRUE(panel->Press("Sample", "Dynamic"));
    EXPECT_EQ(withDynamic.dynamicPresses, 1);
    EXPECT_EQ(panel->Find("Sample", "Dynamic")->SortPriority(), 7);

    // These two calls together have to take out all three registrations, the one for the dynamic
    // options included.
    withDynamic.Dispose();
    membersOnly.Dispose();
    EXPECT_EQ(panel->ContainerCount(), 0u);
}

TEST_F(CheatContainerTest, APropertyChangeMakesThePanelReadTheMemberAgain) {
    SampleCheats cheats(false);
    cheats.Initialize();
    EXPECT_EQ(panel->Value("Sample", "Value"), engine::debugpanel::OptionValue(1));
    cheats.value = 2;
    cheats.Announce("Other");
    EXPECT_EQ(panel->Value("Sample", "Value"), engine::debugpanel::OptionValue(1));
    cheats.Announce("Value");
    EXPECT_EQ(panel->Value("Sample", "Value"), engine::debugpanel::OptionValue(2));
    // The handler below is added to a container that has already been disposed; Announce still has
    // to reach it.
    cheats.Dispose();

    int raised = 0;
    const auto id =
        cheats.AddPropertyChangedHandler([&](const CheatContainer& sender, const std::string& name) {
            EXPECT_EQ(&sender, &cheats);
            EXPECT_EQ(name, "Value");
            ++raised;
        });
    cheats.Announce("Value");
    // Announce runs once before and once after the removal, so raised ends at 1; a 2 would mean
    // the id did not remove its handler.
    cheats.RemovePropertyChangedHandler(id);
    cheats.Announce("Value");
    EXPECT_EQ(raised, 1);
}

TEST_F(CheatContainerTest, DisposingAfterThePanelIsGoneDoesNothing) {
    SampleCheats cheats(true);
    cheats.Initialize();
    // The fixture's destructor calls Shutdown again, so a second call without a running panel has
    // to be harmless.
    engine::debugpanel::DebugPanel::Shutdown();
    cheats.Dispose();
    cheats.Announce("Value");

    // Here the panel is already gone before Initialize, so neither registering nor leaving finds
    // one.
    SampleCheats withoutPanel(true);
    withoutPanel.Initialize();
    withoutPanel.Dispose();
}

TEST_F(CheatContainerTest, HandlersAddedFromManyThreadsAreAllKept) {
    SampleCheats cheats(false);
    std::atomic<int> raised = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const auto id = cheats.AddPropertyChangedHandler(
                    [&](const CheatContainer&, const std::string&) { ++raised; });
                // Each thread adds 50 handlers and removes the 25 with an odd i. Four threads
                // leave 100, so a single Announce has to count to 100: a lost addition gives less,
                // a lost removal more.
                if (i % 2 == 1) cheats.RemovePropertyChangedHandler(id);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    cheats.Announce("Value");
    EXPECT_EQ(raised.load(), 100);
}

TEST_F(CheatContainerTest, AnOptionWithNothingToActOnLogsInsteadOfThrowing) {
    auto logger = std::make_shared<testing::RecordingLogger>();
    GraphicsCheatContainer graphics(nullptr, logger);
    graphics.Initialize();
    EXPECT_EQ(panel->Value("Graphics", "PostProcessing"), engine::debugpanel::OptionValue(false));
    EXPECT_NO_THROW(panel->SetValue("Graphics", "PostProcessing", true));
    EXPECT_EQ(panel->Value("Graphics", "PostProcessing"), engine::debugpanel::OptionValue(false));
    // The one entry comes from the write; the two reads of the option log nothing.
    ASSERT_EQ(logger->Entries().size(), 1u);
    EXPECT_EQ(logger->Entries().front().Kind, LogKind::Error);
    graphics.Dispose();

    // A shop without a progression offer: nothing to start, nothing opened.
    auto shop = std::make_shared<OfferlessShop>();
    auto panels = std::make_shared<CountingPanels>();
    MainScreenCheatContainer mainScreen(panels, shop, logger);
    mainScreen.Initialize();
    EXPECT_NO_THROW(
        panel->Press(engine::debugpanel::DebugPanel::DefaultCategory, "StartAndShowFirstProgressOffer"));
    EXPECT_EQ(panels->opened, 0);
    // The logger is shared with the graphics container above, so the second entry is the one this
    // press added.
    ASSERT_EQ(logger->Entries().size(), 2u);
    EXPECT_EQ(logger->Entries().back().Kind, LogKind::Error);
    mainScreen.Dispose();
}

}  // namespace
}  // namespace qf

#endif
