/*
 * Checks that a goal value caps what it stores at its target, both at construction and on a later
 * set, and that a read-only goal tracks the property it wraps. The capped type runs through a
 * table of cases; the read-only one is driven by setting its source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/reactive/ReactiveGoalValue.h"
#include "game/foundation/reactive/ReadOnlyReactiveGoalValue.h"

namespace qf {
namespace {

struct GoalCase {
    const char* Name;
    int Initial;
    int Target;
    int Set;
    int ExpectedInitial;
    int ExpectedAfterSet;
    bool ReachedAfterSet;
};

void PrintTo(const GoalCase& value, std::ostream* out) { *out << value.Name; }

// With a target of 10, setting 12 stores 10 and counts as reached. An initial 15 is cut to 10, and
// a later 4 still lowers it, so a value at its target can go down again.
const GoalCase kGoalCases[] = {
    {"BelowTheTarget", 3, 10, 6, 3, 6, false},
    {"SetPastTheTargetStopsAtIt", 3, 10, 12, 3, 10, true},
    {"InitialPastTheTargetIsCapped", 15, 10, 4, 10, 4, false},
    {"ExactlyTheTargetIsReached", 0, 10, 10, 0, 10, true},
};

class ReactiveGoalValueTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(ReactiveGoalValueTest, NeverPassesItsTarget) {
    const GoalCase& goal = GetParam();
    ReactiveGoalValue value(goal.Initial, goal.Target);
    EXPECT_EQ(value.Value(), goal.ExpectedInitial);

    value.Set(goal.Set);

    EXPECT_EQ(value.Value(), goal.ExpectedAfterSet);
    EXPECT_EQ(value.Reached(), goal.ReachedAfterSet);
    EXPECT_EQ(value.Target(), goal.Target);
}

INSTANTIATE_TEST_SUITE_P(Goals, ReactiveGoalValueTest, ::testing::ValuesIn(kGoalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReadOnlyReactiveGoalValueTest, FollowsItsSource) {
    auto source = std::make_shared<engine::rx::ReactiveProperty<int>>(4);
    ReadOnlyReactiveGoalValue goal(source, 5);
    // Starts at a value the source never holds, so 5 can only come from the callback.
    int last = -1;
    auto subscription = goal.Subscribe([&last](int value) { last = value; });

    EXPECT_FALSE(goal.Reached());
    source->Set(5);

    EXPECT_TRUE(goal.Reached());
    EXPECT_EQ(goal.Value(), 5);
    EXPECT_EQ(last, 5);
}

}  // namespace
}  // namespace qf
