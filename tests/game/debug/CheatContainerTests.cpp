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
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

// A member value and, when asked, a dynamic button.
class SampleCheats final : public CheatContainer {
  public:
    explicit SampleCheats(bool withDynamicOption) {
        if (withDynamicOption)
            AddMethod(
                "Dynamic", [this] { ++dynamicPresses; }, 7);
    }
    std::string CategoryName() const override { return "Sample"; }

    void Announce(const std::string& name) { OnPropertyChanged(name); }
    std::shared_ptr<engine::debugpanel::DebugOption> AddLater() {
        return AddMethod(
            "Later", [] {}, 8);
    }

    int value = 1;
    int dynamicPresses = 0;

  protected:
    void DescribeMembers(CheatMembers& members) override {
        members.Property<int>(
            "Value", [this] { return value; }, [this](int next) { value = next; });
        members.UncategorisedMethod("Loose", [] {});
    }
};

class CheatContainerTest : public ::testing::Test {
  protected:
    CheatContainerTest() : panel(engine::debugpanel::DebugPanel::Initialize(loop)) {}
    ~CheatContainerTest() override { engine::debugpanel::DebugPanel::Shutdown(); }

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
    EXPECT_EQ(panel->ContainerCount(), 3u);
    EXPECT_TRUE(panel->Press("Sample", "Dynamic"));
    EXPECT_EQ(withDynamic.dynamicPresses, 1);
    EXPECT_EQ(panel->Find("Sample", "Dynamic")->SortPriority(), 7);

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
    cheats.Dispose();

    int raised = 0;
    const auto id =
        cheats.AddPropertyChangedHandler([&](const CheatContainer& sender, const std::string& name) {
            EXPECT_EQ(&sender, &cheats);
            EXPECT_EQ(name, "Value");
            ++raised;
        });
    cheats.Announce("Value");
    cheats.RemovePropertyChangedHandler(id);
    cheats.Announce("Value");
    EXPECT_EQ(raised, 1);
}

TEST_F(CheatContainerTest, DisposingAfterThePanelIsGoneDoesNothing) {
    SampleCheats cheats(true);
    cheats.Initialize();
    engine::debugpanel::DebugPanel::Shutdown();
    cheats.Dispose();
    cheats.Announce("Value");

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
    ASSERT_EQ(logger->Entries().size(), 1u);
    EXPECT_EQ(logger->Entries().front().Kind, LogKind::Error);
    graphics.Dispose();
}

}  // namespace
}  // namespace qf

#endif
