/*
 * Checks a displayed amount that trails a source value and moves towards it in steps. The fixture
 * binds fakes for the scope, logger and scene service in a container and creates the object
 * through its factory. A table of operations drives the stepping tests, which compare the delayed
 * amount after each operation. Other tests cover the initial state, the logger set-up and the end
 * of the scope, including a scope that lasts longer than the object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/reactive/IntDelayedReactive.h"
#include "game/foundation/scopes/Disposer.h"
#include "tests/game/foundation/FoundationTestDoubles.h"

namespace qf {
namespace {

using doubles::FakeSceneManagementService;
using doubles::RecordingLogger;
using ::testing::ElementsAreArray;

class IntDelayedReactiveTest : public ::testing::Test {
  protected:
    // The test keeps its own pointers to the bound fakes, so it can raise scene events and inspect
    // the logger that the created object uses.
    IntDelayedReactiveTest() {
        _container->Bind<IDisposer>().FromInstance(_scope);
        _container->Bind<ILogger>().FromInstance(_logger);
        _container->Bind<ISceneManagementService>().FromInstance(_scenes);
        BindInterfacesAsSingleTo<IntDelayedReactive::Factory>(*_container);
    }

    ~IntDelayedReactiveTest() override { _scope->Dispose(); }

    std::shared_ptr<IIntDelayedReactive> Create(int sourceValue) {
        // The source must be set before creation, because the delayed amount starts at the value
        // it finds there.
        _source->Set(sourceValue);
        return _container->Resolve<IIntDelayedReactiveFactory>()->Create(_source, "Coins");
    }

    std::shared_ptr<engine::di::Container> _container = engine::di::Container::Create();
    std::shared_ptr<Disposer> _scope = std::make_shared<Disposer>();
    std::shared_ptr<RecordingLogger> _logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeSceneManagementService> _scenes = std::make_shared<FakeSceneManagementService>();
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _source =
        std::make_shared<engine::rx::ReactiveProperty<int>>();
};

struct Op {
    enum Kind { SetSource, Add, Subtract, SceneInitialized, Update, DisableAutoUpdate };
    Kind What;
    // Used by SetSource, Add and Subtract; the other operations ignore it.
    int Amount = 0;
};

struct StepCase {
    const char* Name;
    int Start;
    std::vector<Op> Ops;
    // The delayed amount after each operation.
    std::vector<int> Expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// raw bytes.
void PrintTo(const StepCase& value, std::ostream* out) { *out << value.Name; }

// The source is the limit in both directions. With the source at 40, subtracting 30 takes 100 to
// 70, then 70 to 40, and a third step that would give 10 stays at 40. With the source at 50,
// adding 10 to 45 stops at 50. Disabling auto update silences scene initialisation, but an
// explicit Update still catches up.
const StepCase kStepCases[] = {
    {"SubtractBelowTheSourceSnapsBack", 100, {{Op::Subtract, 30}}, {100}},
    {"ASourceDropIsSteppedDownTo",
     100,
     {{Op::SetSource, 40}, {Op::Subtract, 30}, {Op::Subtract, 30}, {Op::Subtract, 30}},
     {100, 70, 40, 40}},
    {"AddNeverShowsMoreThanTheSource", 45, {{Op::SetSource, 50}, {Op::Add, 10}}, {45, 50}},
    {"AddCountsUpTowardsTheSource", 40, {{Op::SetSource, 100}, {Op::Add, 25}, {Op::Add, 25}}, {40, 65, 90}},
    {"SceneInitialisationCatchesUp", 100, {{Op::SetSource, 40}, {Op::SceneInitialized}}, {100, 40}},
    {"UpdateCatchesUp", 10, {{Op::SetSource, 70}, {Op::Update}}, {10, 70}},
    {"WithoutAutoUpdateSceneInitialisationChangesNothing",
     100,
     {{Op::DisableAutoUpdate}, {Op::SetSource, 40}, {Op::SceneInitialized}, {Op::Update}},
     {100, 100, 100, 40}},
};

class IntDelayedReactiveStepTest : public IntDelayedReactiveTest,
                                   public ::testing::WithParamInterface<StepCase> {};

TEST_P(IntDelayedReactiveStepTest, FollowsTheSourceInSteps) {
    const StepCase& steps = GetParam();
    auto delayed = Create(steps.Start);
    auto concrete = std::dynamic_pointer_cast<IntDelayedReactive>(delayed);
    // The pointer is needed for DisableAutoUpdate, so a failed cast has to stop the test here
    // rather than at a null call.
    ASSERT_NE(concrete, nullptr);
    std::vector<int> seen;

    for (const Op& op : steps.Ops) {
        switch (op.What) {
            case Op::SetSource:
                _source->Set(op.Amount);
                break;
            case Op::Add:
                delayed->AddAmount(op.Amount);
                break;
            case Op::Subtract:
                delayed->SubtractAmount(op.Amount);
                break;
            case Op::SceneInitialized:
                _scenes->SceneInitialized->OnNext({});
                break;
            case Op::Update:
                delayed->Update();
                break;
            case Op::DisableAutoUpdate:
                concrete->DisableAutoUpdate();
                break;
        }
        // Recording after each operation also shows that changing the source alone does not move
        // the delayed amount.
        seen.push_back(delayed->DelayedAmount()->Value());
    }

    EXPECT_THAT(seen, ElementsAreArray(steps.Expected));
}

// Case names become part of the test names, so they must be unique and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Steps, IntDelayedReactiveStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(IntDelayedReactiveTest, StartsAtTheSourceAndExposesIt) {
    auto delayed = Create(100);

    EXPECT_EQ(delayed->DelayedAmount()->Value(), 100);
    // This compares pointers: the object must expose the very property it was given, not a copy
    // with an equal value.
    EXPECT_EQ(delayed->Amount(), _source);
}

TEST_F(IntDelayedReactiveTest, ItsLoggerIsTaggedAndSwitchedOff) {
    auto delayed = Create(100);

    EXPECT_EQ(_logger->Tag(), "IntDelayedReactive Coins");
    EXPECT_FALSE(_logger->IsEnabled());
}

TEST_F(IntDelayedReactiveTest, EndsWithItsScope) {
    auto delayed = Create(100);
    int notifications = 0;
    // Subscribing already delivers the current value, so a final count of 1 means nothing arrived
    // after the scope ended.
    auto subscription = delayed->DelayedAmount()->Subscribe([&notifications](int) { ++notifications; });

    _scope->Dispose();
    _source->Set(40);
    _scenes->SceneInitialized->OnNext({});
    // Even an explicit Update must not publish the 40 once the scope is disposed.
    delayed->Update();

    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(_scenes->SceneInitialized->HasObservers());
}

// The scope may outlive the object: its subscription must not reach a freed object.
TEST_F(IntDelayedReactiveTest, ASceneInitialisationAfterTheObjectIsGoneIsHarmless) {
    // The returned pointer is dropped at once, so the test itself no longer holds the object,
    // while the scene subscription stays in place.
    Create(100);
    ASSERT_TRUE(_scenes->SceneInitialized->HasObservers());

    // Moving the source gives the late event a difference to catch up on; with equal values a
    // stray update could pass unnoticed.
    _source->Set(40);
    _scenes->SceneInitialized->OnNext({});
}

}  // namespace
}  // namespace qf
