/*
 * Checks how composites, leaves, the tree and its builder pass statuses and lifecycle hooks along.
 * Scripted leaves write each hook they receive into a journal shared by the nodes of a test, so
 * the order of start, update, exit and abort can be compared as one list. A tick goes from the
 * root down to the children, and the deciding child's status comes back up; a Running child is
 * remembered and resumed until it finishes, is reset or throws. The builder tests then check that
 * chained calls produce the same kind of tree and that misuse throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour/ActionNode.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/behaviour/BehaviourTreeBuilder.h"
#include "engine/behaviour/Composite.h"

namespace engine::behaviour {
namespace {

using ::testing::ElementsAre;

constexpr NodeStatus S = NodeStatus::Success;
constexpr NodeStatus F = NodeStatus::Failure;
constexpr NodeStatus R = NodeStatus::Running;

// Reports the scripted statuses one tick after another (the last one repeats) and writes every
// hook into a shared journal as "name:Hook".
class ScriptedNode final : public ActionNode {
  public:
    // The script needs at least one status, because OnUpdate reads its front without checking.
    ScriptedNode(std::string name, std::vector<NodeStatus> script, std::vector<std::string>& journal)
        : ActionNode(std::move(name)), _script(script.begin(), script.end()), _journal(journal) {}

  protected:
    void OnStart() override { _journal.push_back(Name() + ":Start"); }
    NodeStatus OnUpdate() override {
        const NodeStatus status = _script.front();
        // The last status is never removed, so {R, S} reports Running once and Success on each
        // later update, even after the node has been started again.
        if (_script.size() > 1) _script.pop_front();
        _journal.push_back(Name() + ":" + ToString(status));
        return status;
    }
    void OnExit() override { _journal.push_back(Name() + ":Exit"); }
    void OnAbort() override { _journal.push_back(Name() + ":Abort"); }

  private:
    std::deque<NodeStatus> _script;
    // Held by reference, so the journal must outlive the node; the tests declare it before the
    // nodes and the tree.
    std::vector<std::string>& _journal;
};

struct CompositeCase {
    const char* label;
    bool selector;
    std::vector<NodeStatus> children;  // each child's single status
    NodeStatus expected;
    // Tells a composite that stops early from one that ticks everybody and merely reports the
    // right status.
    int childrenTicked;
};

class CompositeTableTest : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeTableTest, StopsAtTheFirstChildThatDecidesAndReportsIt) {
    const CompositeCase& c = GetParam();
    std::vector<std::string> journal;
    std::shared_ptr<Composite> composite = c.selector
                                               ? std::shared_ptr<Composite>(std::make_shared<Selector>())
                                               : std::shared_ptr<Composite>(std::make_shared<Sequence>());
    // Children are named c0, c1 and so on, and each has a one-entry script, so it reports the same
    // status whenever it is ticked.
    for (std::size_t i = 0; i < c.children.size(); ++i)
        composite->AddChild(
            std::make_shared<ScriptedNode>("c" + std::to_string(i), std::vector{c.children[i]}, journal));

    EXPECT_EQ(composite->Tick(), c.expected);
    int ticked = 0;
    // A child starts at most once in a single tick, so counting Start entries counts the children
    // reached. {S, F, S} in a sequence journals c0:Start and c1:Start, which gives 2.
    for (const std::string& entry : journal) ticked += entry.ends_with(":Start") ? 1 : 0;
    EXPECT_EQ(ticked, c.childrenTicked);
    // The composite stays open between ticks just when it reported Running; Success and Failure
    // both end its run.
    EXPECT_EQ(composite->IsRunning(), c.expected == R);
}

// A sequence goes on past Success and a selector goes on past Failure; any other status stops
// them. With no children nothing stops them, so the empty sequence succeeds and the empty selector
// fails.
INSTANTIATE_TEST_SUITE_P(Composites, CompositeTableTest,
                         ::testing::Values(CompositeCase{"SequenceAllSucceed", false, {S, S, S}, S, 3},
                                           CompositeCase{"SequenceFailsAtSecond", false, {S, F, S}, F, 2},
                                           CompositeCase{"SequenceWaitsOnRunning", false, {S, R, S}, R, 2},
                                           CompositeCase{"SequenceEmpty", false, {}, S, 0},
                                           CompositeCase{"SelectorAllFail", true, {F, F, F}, F, 3},
                                           CompositeCase{"SelectorSucceedsAtSecond", true, {F, S, F}, S, 2},
                                           CompositeCase{"SelectorWaitsOnRunning", true, {F, R, S}, R, 2},
                                           CompositeCase{"SelectorEmpty", true, {}, F, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SequenceTest, ResumesAtTheRunningChildAndStartsOverAfterFinishing) {
    std::vector<std::string> journal;
    auto sequence = std::make_shared<Sequence>();
    sequence->AddChild(std::make_shared<ScriptedNode>("a", std::vector{S}, journal));
    sequence->AddChild(std::make_shared<ScriptedNode>("b", std::vector{R, S}, journal));
    BehaviourTree tree(sequence);

    EXPECT_EQ(tree.Tick(), R);
    EXPECT_EQ(tree.Tick(), S);
    // The second tick adds only b:Success and b:Exit: a is not ticked again, and b is not started
    // again because its run was still open.
    EXPECT_THAT(journal, ElementsAre("a:Start", "a:Success", "a:Exit", "b:Start", "b:Running",  //
                                     "b:Success", "b:Exit"));
    journal.clear();

    EXPECT_EQ(tree.Tick(), S);
    // The sequence finished on the tick before, so this one begins at a. The script of b has
    // settled on Success, so b now starts and exits within one tick.
    EXPECT_THAT(journal, ElementsAre("a:Start", "a:Success", "a:Exit", "b:Start", "b:Success", "b:Exit"));
    // The count covers ticks across finished runs; it does not return to zero when the root
    // succeeds.
    EXPECT_EQ(tree.TickCount(), 3u);
}

TEST(BehaviourTreeTest, ResetAbortsTheRunningChildSoTheNextTickStartsFromTheTop) {
    std::vector<std::string> journal;
    auto selector = std::make_shared<Selector>();
    selector->AddChild(std::make_shared<ScriptedNode>("a", std::vector{F}, journal));
    selector->AddChild(std::make_shared<ScriptedNode>("b", std::vector{R}, journal));
    BehaviourTree tree(selector);
    ASSERT_EQ(tree.Tick(), R);
    journal.clear();

    tree.Reset();
    // An aborted node gets Abort first and then Exit, so cleanup placed in OnExit also runs for an
    // interrupted node. Child a had already exited and hears nothing.
    EXPECT_THAT(journal, ElementsAre("b:Abort", "b:Exit"));
    EXPECT_FALSE(selector->IsRunning());
    tree.Reset();
    // With nothing running, a second reset must not call the hooks again, so the journal is
    // unchanged.
    EXPECT_THAT(journal, ElementsAre("b:Abort", "b:Exit"));

    journal.clear();
    tree.Tick();
    // Without the reset the selector would have resumed at b, and a:Start would not appear.
    EXPECT_THAT(journal, ElementsAre("a:Start", "a:Failure", "a:Exit", "b:Start", "b:Running"));
}

// A leaf whose update throws until fail is cleared and then keeps running; starts counts how often
// a new run was opened.
class Throwing final : public ActionNode {
  public:
    Throwing() : ActionNode("Throwing") {}
    int starts = 0;
    bool fail = true;

  protected:
    void OnStart() override { ++starts; }
    NodeStatus OnUpdate() override {
        if (fail) throw std::runtime_error("boom");
        return R;
    }
};

TEST(NodeTest, AnExceptionLeavesTheTickAndEndsTheRunSoTheNextTickStartsAgain) {
    auto throwing = std::make_shared<Throwing>();
    auto sequence = std::make_shared<Sequence>();
    sequence->AddChild(throwing);
    EXPECT_THROW(sequence->Tick(), std::runtime_error);
    // Both the parent and the leaf must close their runs while the exception passes through,
    // otherwise the next tick would resume a run that never completed its update.
    EXPECT_FALSE(sequence->IsRunning());
    EXPECT_FALSE(throwing->IsRunning());
    throwing->fail = false;
    EXPECT_EQ(sequence->Tick(), R);
    // One start for the tick that threw and one for the tick after it. Had the leaf still counted
    // as running, OnStart would have been skipped and this would be 1.
    EXPECT_EQ(throwing->starts, 2);
}

TEST(BuilderTest, BuildsNestedCompositesInReadingOrder) {
    std::vector<std::string> order;
    // Captured by reference, so the test can change what the condition answers after the tree has
    // been built; it must outlive the tree, as must order.
    bool sees = false;
    BehaviourTree tree = BehaviourTreeBuilder()
                             .Selector("root")
                             .Sequence("attack")
                             .Condition("sees", [&] { return sees; })
                             .Do("shoot",
                                 [&] {
                                     order.push_back("shoot");
                                     return S;
                                 })
                             .End()
                             .Do("patrol",
                                 [&] {
                                     order.push_back("patrol");
                                     return R;
                                 })
                             .Build();

    EXPECT_EQ(tree.Root().Name(), "root");
    // The cast to a reference throws std::bad_cast if the root is not a composite, which fails the
    // test before any child is read.
    auto& root = dynamic_cast<Composite&>(tree.Root());
    ASSERT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(root.GetChild(0).Name(), "attack");
    EXPECT_EQ(root.GetChild(1).Name(), "patrol");

    EXPECT_EQ(tree.Tick(), R);
    // The first tick left patrol running. Resetting makes the selector ask attack again; otherwise
    // it would resume at patrol and the changed condition would go unseen.
    tree.Reset();
    sees = true;
    EXPECT_EQ(tree.Tick(), S);
    EXPECT_THAT(order, ElementsAre("patrol", "shoot"));
}

TEST(BuilderTest, ALeafAloneIsTheRootAndBuildClosesOpenComposites) {
    BehaviourTree leaf = BehaviourTreeBuilder().Do("only", [] { return S; }).Build();
    EXPECT_EQ(leaf.Root().Name(), "only");
    EXPECT_EQ(leaf.Tick(), S);

    BehaviourTreeBuilder builder;
    // Two sequences are still open when Build is called. The Failure of x passes through inner and
    // the outer sequence to the root.
    builder.Sequence().Sequence("inner").Do("x", [] { return F; });
    BehaviourTree open = builder.Build();
    EXPECT_EQ(open.Tick(), F);
    // The first Build used up the builder's tree, so building again is an error and not a second
    // tree.
    EXPECT_THROW(builder.Build(), std::logic_error);
}

TEST(BuilderTest, MisuseIsAProgrammingError) {
    EXPECT_THROW(BehaviourTreeBuilder().Build(), std::logic_error);
    EXPECT_THROW(BehaviourTreeBuilder().End(), std::logic_error);
    // The first leaf has already become the root, and with no open composite there is nowhere to
    // put a second one.
    EXPECT_THROW(BehaviourTreeBuilder().Do("a", [] { return S; }).Do("b", [] { return S; }),
                 std::logic_error);
    // The first End closes the one open composite; the second has nothing left to close.
    EXPECT_THROW(BehaviourTreeBuilder().Sequence().End().End(), std::logic_error);
    EXPECT_THROW(BehaviourTreeBuilder().AddNode(nullptr), std::invalid_argument);
    EXPECT_THROW(BehaviourTreeBuilder().Do("a", nullptr), std::invalid_argument);
    EXPECT_THROW(BehaviourTree(nullptr), std::invalid_argument);
    auto sequence = std::make_shared<Sequence>();
    // A node that were its own child would make a tick descend forever.
    EXPECT_THROW(sequence->AddChild(sequence), std::invalid_argument);
}

TEST(BuilderTest, AddNodeTakesAReadyMadeNodeAsTheNextLeaf) {
    std::vector<std::string> journal;
    auto custom = std::make_shared<ScriptedNode>("custom", std::vector{S}, journal);
    BehaviourTree tree =
        BehaviourTreeBuilder().Sequence().AddNode(custom).Do("after", [] { return F; }).Build();
    EXPECT_EQ(tree.Tick(), F);
    // The custom node runs through its usual hooks and succeeds, so the sequence moves on to
    // after, whose Failure is the result of the tick.
    EXPECT_THAT(journal, ElementsAre("custom:Start", "custom:Success", "custom:Exit"));
}

}  // namespace
}  // namespace engine::behaviour
