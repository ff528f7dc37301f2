/*
 * Checks a debug panel that gathers options from containers and lets callers list, press, read and
 * write them. The first fixture calls a panel directly; its options lead to plain fields, so a
 * test can change a field behind the panel or see what a write did. The second runs ImGui frames
 * and uses the process-wide panel, created before each test and shut down after it. There, input
 * takes effect when the loop runs.
 */
#include "engine/debugpanel/DebugPanel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/RenderRuntime.h"

namespace engine::debugpanel {

// The values leave a gap, so 3 lies between two members without being one, and a plain range check
// would wrongly accept it.
enum class Speed { Slow = 0, Fast = 5 };

// Must stand before any use that would instantiate EnumMembers<Speed>, and outside the unnamed
// namespace, which does not enclose the template.
template <>
struct EnumMembers<Speed> {
    static std::vector<EnumMember> Get() { return {{0, "Slow"}, {5, "Fast"}}; }
};

namespace {

std::vector<std::string> Names(const std::vector<std::shared_ptr<DebugOption>>& options) {
    std::vector<std::string> names;
    for (const auto& option : options) names.push_back(option->Name());
    return names;
}

// Two containers with values of every type behind plain fields.
class DebugPanelTest : public ::testing::Test {
  protected:
    DebugPanelTest() {
        first->Add(DebugOption::Button("Later", "Game", 10, [this] { ++presses; }));
        first->Add(DebugOption::Button("Sooner", "Game", 1, [this] { presses += 100; }));
        first->Add(DebugOption::Property<bool>(
            "Flag", "Values", 0, [this] { return flag; }, [this](bool value) { flag = value; }));
        first->Add(DebugOption::Property<int>(
            "Count", "Values", 1, [this] { return count; }, [this](int value) { count = value; }));
        second->Add(DebugOption::Property<float>(
            "Scale", "Values", 2, [this] { return scale; }, [this](float value) { scale = value; }));
        second->Add(DebugOption::Property<std::string>(
            "Name", "Values", 3, [this] { return name; },
            [this](std::string value) { name = std::move(value); }));
        second->Add(DebugOption::Property<Speed>(
            "Speed", "Values", 4, [this] { return speed; }, [this](Speed value) { speed = value; }));
        second->Add(DebugOption::Property<std::string>(
            "Version", "Values", 5, [this] { return name; }, nullptr));
        // An empty category is listed as Default.
        second->Add(DebugOption::Button("Uncategorised", "", 0, [this] { ++presses; }));
        second->Add(DebugOption::Button("Middle", "Game", 5, [this] { presses += 10; }));
        panel.AddContainer(first);
        panel.AddContainer(second);
    }

    DebugPanel panel;
    std::shared_ptr<OptionContainer> first = std::make_shared<OptionContainer>();
    std::shared_ptr<OptionContainer> second = std::make_shared<OptionContainer>();
    int presses = 0;
    bool flag = false;
    int count = 3;
    float scale = 1;
    std::string name = "before";
    Speed speed = Speed::Slow;
};

TEST_F(DebugPanelTest, ListsCategoriesByNameAndOptionsByPriorityAcrossContainers) {
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"Default", "Game", "Values"}));
    // Middle has priority 5 and comes from the second container, yet stands between 1 and 10 from
    // the first: the order spans containers.
    EXPECT_EQ(Names(panel.OptionsOf("Game")), (std::vector<std::string>{"Sooner", "Middle", "Later"}));
    EXPECT_EQ(Names(panel.OptionsOf("Default")), (std::vector<std::string>{"Uncategorised"}));

    EXPECT_TRUE(panel.Press("Game", "Middle"));
    EXPECT_TRUE(panel.Press("Default", "Uncategorised"));
    // Middle adds 10 and Uncategorised adds 1; a press that reached Sooner would have added 100.
    EXPECT_EQ(presses, 11);
    EXPECT_FALSE(panel.Press("Game", "Nothing"));
    EXPECT_FALSE(panel.Press("Values", "Flag")) << "a value is not a button";
    EXPECT_FALSE(panel.Press("Values", "Later")) << "options are found within their category";
}

TEST_F(DebugPanelTest, WritesEveryValueTypeThroughItsSetterAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* option;
        OptionValue value;
        bool written;
    };
    // Types must match: the int 1 is refused for a bool and 4.5f for an int. Speed takes the int
    // value of a member, so 5 passes and 3 does not. Refused entries come after an accepted one
    // for the same field, so the checks after the loop also show that they changed nothing.
    const std::vector<Case> cases{
        {"Flag", true, true},   {"Flag", 1, false},     {"Count", 42, true},
        {"Count", 4.5f, false}, {"Scale", 0.25f, true}, {"Name", std::string("after"), true},
        {"Speed", 5, true},     {"Speed", 3, false},    {"Version", std::string("x"), false},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(panel.SetValue("Values", entry.option, entry.value), entry.written) << entry.option;
        if (entry.written) {
            EXPECT_EQ(panel.Value("Values", entry.option), entry.value) << entry.option;
        }
    }
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(scale, 0.25f);
    EXPECT_EQ(name, "after");
    EXPECT_EQ(speed, Speed::Fast);
    EXPECT_TRUE(panel.Find("Values", "Version")->IsReadOnly());
    EXPECT_EQ(FormatValue(*panel.Find("Values", "Speed"), 5), "Fast");
    EXPECT_EQ(FormatValue(*panel.Find("Values", "Speed"), 7), "7");
}

TEST_F(DebugPanelTest, AValueShowsItsLastReadingUntilItsChangeIsAnnouncedOrThePanelOpens) {
    EXPECT_EQ(panel.Value("Values", "Count"), OptionValue(3));
    count = 7;
    EXPECT_EQ(panel.Value("Values", "Count"), OptionValue(3));
    first->NotifyPropertyChanged("Count");
    EXPECT_EQ(panel.Value("Values", "Count"), OptionValue(7));

    count = 8;
    // The second container has no Count, so the field's 8 stays unseen until Open reads the values
    // anew.
    second->NotifyPropertyChanged("Count");
    EXPECT_EQ(panel.Value("Values", "Count"), OptionValue(7)) << "another container's change is not this one";
    panel.Open();
    EXPECT_EQ(panel.Value("Values", "Count"), OptionValue(8));
}

TEST_F(DebugPanelTest, OptionsComeAndGoWithTheirContainer) {
    auto extra = DebugOption::Button("Extra", "Game", 0, [] {});
    // The container is already registered, so the panel has to follow later additions. Priority 0
    // puts Extra ahead of Sooner with 1.
    first->Add(extra);
    EXPECT_EQ(Names(panel.OptionsOf("Game")).front(), "Extra");
    EXPECT_TRUE(first->Remove(extra));
    EXPECT_FALSE(first->Remove(extra));
    EXPECT_EQ(panel.Find("Game", "Extra"), nullptr);

    panel.AddContainer(first);
    EXPECT_EQ(panel.ContainerCount(), 2u) << "a container registers once";
    panel.RemoveContainer(second);
    // Default held nothing but Uncategorised from the second container and goes with it; Values
    // stays because of Flag and Count in the first.
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"Game", "Values"}));
    EXPECT_EQ(panel.Find("Values", "Scale"), nullptr);
    // A removed container may still announce changes; the call just has to return.
    second->NotifyPropertyChanged("Scale");
}

// The panel in ImGui frames of a headless runtime, with the pointer fed to ImGui by hand.
class DebugPanelFrameTest : public ::testing::Test {
  protected:
    static render::RuntimeOptions Headless() {
        render::RuntimeOptions options;
        options.Headless = true;
        return options;
    }

    void SetUp() override {
        runtime.Attach(loop);
        panel = DebugPanel::Initialize(loop);
    }
    // Initialize hands back an existing panel, so one left over would reach the next test although
    // it was set up with this test's loop.
    void TearDown() override { DebugPanel::Shutdown(); }

    // ImGui sees the pointer from the frame after it is set.
    void PointerAt(ImVec2 position, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = position;
        io.MouseDown[0] = down;
    }

    // Declared before the guard and the runtime so that it outlives both: members are destroyed in
    // reverse order.
    loop::FrameLoop loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    loop::FrameLoop::CurrentGuard current{loop};
    render::RenderRuntime runtime{Headless()};
    // Shares ownership, so the panel can still be questioned after Shutdown has dropped the
    // process-wide one.
    std::shared_ptr<DebugPanel> panel;
};

TEST_F(DebugPanelFrameTest, TheDebugKeyOpensAndClosesTheProcessWidePanel) {
    EXPECT_EQ(DebugPanel::Instance(), panel);
    EXPECT_EQ(DebugPanel::Initialize(loop), panel);
    runtime.Script().PressDebugKey();
    loop.Run(1);
    EXPECT_TRUE(panel->IsOpen());
    runtime.Script().PressDebugKey(1);
    loop.Run(2);
    EXPECT_FALSE(panel->IsOpen());

    DebugPanel::Shutdown();
    EXPECT_EQ(DebugPanel::Instance(), nullptr);
    // The panel was closed before Shutdown, so a key press that still reached it would open it.
    runtime.Script().PressDebugKey();
    loop.Run(1);
    EXPECT_FALSE(panel->IsOpen()) << "a panel that was shut down no longer listens";
}

TEST_F(DebugPanelFrameTest, TheCornerButtonOpensThePanelAndHoldsThePointerForImGui) {
    loop.Run(2);
    // ImGui counts y downwards from the top, so with a height of 720 this point is (30, 700), near
    // the bottom left.
    const ImVec2 corner(30, ImGui::GetIO().DisplaySize.y - 20);
    PointerAt(corner, false);
    loop.Run(2);
    EXPECT_TRUE(runtime.Gui().WantsPointer()) << "the game must not take a press on the debug button";
    // Press and release get a frame each, because ImGui finds clicks by comparing the button state
    // from one frame to the next.
    PointerAt(corner, true);
    loop.Run(1);
    PointerAt(corner, false);
    loop.Run(1);
    EXPECT_TRUE(panel->IsOpen());

    PointerAt(ImVec2(ImGui::GetIO().DisplaySize.x - 5, ImGui::GetIO().DisplaySize.y - 5), false);
    loop.Run(2);
    EXPECT_FALSE(runtime.Gui().WantsPointer()) << "outside the panel the pointer is the game's";
}

TEST_F(DebugPanelFrameTest, DrawsEveryKindOfOptionWithNamesThatLookLikeFormatsOrIds) {
    auto container = std::make_shared<OptionContainer>();
    // Used as a printf format, this would make ImGui read arguments that do not exist, and %n
    // would even write through one.
    std::string text = "%s%n%s %d";
    int number = 1;
    // The second round repeats every label. ImGui derives a widget's identity from its label, so
    // equal labels in one window collide unless the panel keeps them apart.
    for (int copy = 0; copy < 2; ++copy) {
        container->Add(DebugOption::Button("%s%n%s##clash", "%s%n", 0, [] {}));
        container->Add(DebugOption::Property<std::string>(
            "%n%n", "%s%n", 1, [&] { return text; }, [&](std::string value) { text = std::move(value); }));
        container->Add(DebugOption::Property<std::string>(
            "Read only %s", "%s%n", 2, [&] { return text; }, nullptr));
        container->Add(DebugOption::Property<int>(
            "##", "%s%n", 3, [&] { return number; }, [&](int value) { number = value; }));
        container->Add(DebugOption::Property<float>(
            "f", "%s%n", 4, [] { return 1.5f; }, [](float) {}));
        container->Add(DebugOption::Property<bool>(
            "b", "%s%n", 5, [] { return true; }, [](bool) {}));
        container->Add(DebugOption::Property<Speed>(
            "e", "%s%n", 6, [] { return Speed::Fast; }, [](Speed) {}));
    }
    panel->AddContainer(container);
    panel->Open();
    loop.Run(3);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(text, "%s%n%s %d") << "drawing writes nothing";
    EXPECT_EQ(number, 1);
}

}  // namespace
}  // namespace engine::debugpanel
