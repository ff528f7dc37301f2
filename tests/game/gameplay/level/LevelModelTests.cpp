/*
 * Checks when a level's goal counts as completed. The model is built on a fake enemy pool, deaths
 * are reported to it one at a time, and a subscriber records what the goal emits. Comparing the
 * whole recorded sequence catches a repeated or missing notification as well as a wrong final
 * value. A separate test changes the pool after the model is built, to fix which enemy count the
 * goal uses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/LevelModel.h"

namespace qf {
namespace {

using ::testing::ElementsAreArray;

class FakeEnemyViewPool : public IEnemyViewPool {
  public:
    explicit FakeEnemyViewPool(int count) : views(static_cast<std::size_t>(count)) {}
    const std::vector<engine::scene::Handle<EnemyView>>& EnemyViews() const override { return views; }

    std::vector<engine::scene::Handle<EnemyView>> views;
};

struct GoalCase {
    const char* name;
    int enemies;
    int deaths;
    // Every value the goal shows a subscriber from the start.
    std::vector<bool> seen;
};

void PrintTo(const GoalCase& test, std::ostream* stream) { *stream << test.name; }

class LevelModelGoalTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(LevelModelGoalTest, CompletesOnceWhenEveryEnemyHasDied) {
    const GoalCase& test = GetParam();
    LevelModel model(std::make_shared<FakeEnemyViewPool>(test.enemies));
    std::vector<bool> seen;
    engine::rx::DisposablePtr subscription =
        model.GoalCompleted()->Subscribe([&seen](const bool& completed) { seen.push_back(completed); });

    // With zero deaths the loop does nothing, so the record holds just the value delivered on
    // subscribing.
    for (int i = 0; i < test.deaths; ++i) model.OnEnemyDeath();

    // For 2 enemies and 5 deaths the record must still be false, true: the three surplus deaths
    // emit nothing.
    EXPECT_THAT(seen, ElementsAreArray(test.seen));
    EXPECT_EQ(model.GoalCompleted()->Value(), test.seen.back());
    subscription->Dispose();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelModelGoalTest,
                         ::testing::Values(GoalCase{"oneEnemyOneDeath", 1, 1, {false, true}},
                                           GoalCase{"noEnemiesNothingReported", 0, 0, {false}},
                                           GoalCase{"oneDeathShortOfTheGoal", 3, 2, {false}},
                                           GoalCase{"lastOfThree", 3, 3, {false, true}},
                                           GoalCase{"moreDeathsThanEnemies", 2, 5, {false, true}}),
                         [](const ::testing::TestParamInfo<GoalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LevelModelTest, CountsTheEnemiesThePoolHeldWhenTheModelWasBuilt) {
    auto pool = std::make_shared<FakeEnemyViewPool>(2);
    LevelModel model(pool);
    // Growing the pool to 4 must not move the goal, so the second death still completes it.
    pool->views.resize(4);

    model.OnEnemyDeath();
    EXPECT_FALSE(model.GoalCompleted()->Value());
    model.OnEnemyDeath();
    EXPECT_TRUE(model.GoalCompleted()->Value());
}

}  // namespace
}  // namespace qf
