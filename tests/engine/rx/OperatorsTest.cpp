/*
 * Tests the operators that transform or limit a stream, the Return and Never factories, and the
 * refusal of null sources. A table of int cases runs through three parameterized tests: the
 * output, lazy subscription with clean release, and separate state for each subscription. The
 * single tests after it handle what the table cannot express, such as other value types, a second
 * stream, or emissions nested inside a callback. Values are delivered synchronously, so
 * expectations follow directly after the pushes.
 */
#include "engine/rx/Operators.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/AnonymousObservable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine::rx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Lives in the unnamed namespace, so it cannot clash with a template of the same name in another
// test source.
template <class T>
struct Recorded {
    std::vector<T> values;
    DisposablePtr subscription;
};

// The lambda stores a raw pointer to the record so that the record does not keep itself alive
// through its own subscription.
template <class T>
std::shared_ptr<Recorded<T>> Record(const Observable<T>& stream) {
    auto recorded = std::make_shared<Recorded<T>>();
    recorded->subscription =
        stream->Subscribe([raw = recorded.get()](const T& value) { raw->values.push_back(value); });
    return recorded;
}

// One row of the table: apply builds the stream on a fresh subject, input is pushed value by value
// and expected is the whole output. The name also becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
struct OperatorCase {
    const char* name;
    std::function<Observable<int>(const std::shared_ptr<Subject<int>>&)> apply;
    std::vector<int> input;
    std::vector<int> expected;
};

class SingleSourceOperatorTest : public ::testing::TestWithParam<OperatorCase> {
  protected:
    std::shared_ptr<Subject<int>> source = std::make_shared<Subject<int>>();
};

TEST_P(SingleSourceOperatorTest, TransformsTheSourceValues) {
    auto recorded = Record(GetParam().apply(source));
    for (int value : GetParam().input) source->OnNext(value);
    EXPECT_THAT(recorded->values, ElementsAreArray(GetParam().expected));
}

TEST_P(SingleSourceOperatorTest, SubscribesLazilyAndLeavesTheSourceOnDispose) {
    auto stream = GetParam().apply(source);
    // Building the stream must not touch the source; only a subscriber does.
    EXPECT_FALSE(source->HasObservers());
    auto recorded = Record(stream);
    EXPECT_TRUE(source->HasObservers());
    recorded->subscription->Dispose();
    EXPECT_FALSE(source->HasObservers());
    for (int value : GetParam().input) source->OnNext(value);
    // StartWith emits its 9 during subscription, before the dispose, so that one value is already
    // recorded. The std::string makes the comparison look at the text and not at the pointer.
    EXPECT_EQ(recorded->values.size(), GetParam().name == std::string("StartWith") ? 1u : 0u);
}

TEST_P(SingleSourceOperatorTest, EachSubscriptionHasItsOwnState) {
    auto stream = GetParam().apply(source);
    auto first = Record(stream);
    for (int value : GetParam().input) source->OnNext(value);
    // Subscribes after the first subscription has consumed the whole input. If Skip kept its
    // counter in the stream, this one would hear 1, 2, 3, 4 instead of 3, 4.
    auto second = Record(stream);
    for (int value : GetParam().input) source->OnNext(value);
    EXPECT_THAT(second->values, ElementsAreArray(GetParam().expected));
}

// DistinctUntilChanged compares with the previous value only, so its row expects the 1 to return
// after the 2. The lambda at the end turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Operators, SingleSourceOperatorTest,
    ::testing::Values(OperatorCase{"Where",
                                   [](const auto& s) { return Where(s, [](int v) { return v % 2 == 0; }); },
                                   {1, 2, 3, 4},
                                   {2, 4}},
                      OperatorCase{"Select",
                                   [](const auto& s) { return Select(s, [](int v) { return v * 10; }); },
                                   {1, 2},
                                   {10, 20}},
                      OperatorCase{"DistinctUntilChanged",
                                   [](const auto& s) { return DistinctUntilChanged(s); },
                                   {1, 1, 2, 2, 1, 3, 3},
                                   {1, 2, 1, 3}},
                      OperatorCase{"Skip", [](const auto& s) { return Skip(s, 2); }, {1, 2, 3, 4}, {3, 4}},
                      OperatorCase{"SkipNone", [](const auto& s) { return Skip(s, 0); }, {1, 2}, {1, 2}},
                      OperatorCase{"Take", [](const auto& s) { return Take(s, 2); }, {1, 2, 3, 4}, {1, 2}},
                      OperatorCase{"First", [](const auto& s) { return First(s); }, {5, 6, 7}, {5}},
                      OperatorCase{
                          "StartWith", [](const auto& s) { return StartWith(s, 9); }, {1, 2}, {9, 1, 2}},
                      OperatorCase{"Chain",
                                   [](const auto& s) {
                                       // Halving gives 0, 0, 1, 1, 2, 3, 4; dropping repeats
                                       // leaves 0, 1, 2, 3, 4; the first three of those pass.
                                       return Take(
                                           DistinctUntilChanged(Select(s, [](int v) { return v / 2; })), 3);
                                   },
                                   {0, 1, 2, 3, 4, 6, 8},
                                   {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectTest, ChangesTheValueType) {
    auto source = std::make_shared<Subject<int>>();
    auto recorded = Record(Select(source, [](int v) { return std::to_string(v) + "!"; }));
    source->OnNext(3);
    EXPECT_THAT(recorded->values, ElementsAre("3!"));
}

TEST(AsUnitTest, TurnsEveryValueIntoAPulse) {
    auto source = std::make_shared<Subject<std::string>>();
    auto recorded = Record(AsUnit(source));
    source->OnNext("a");
    // The same text again still gives a pulse, as repeats are not filtered.
    source->OnNext("a");
    EXPECT_EQ(recorded->values.size(), 2u);
}

TEST(PairwiseTest, PairsEachValueWithThePreviousFromTheSecondOn) {
    auto source = std::make_shared<Subject<int>>();
    auto recorded = Record(Pairwise(source));
    for (int value : {1, 2, 4}) source->OnNext(value);
    // The first value has no predecessor and is only remembered, so three inputs give two pairs.
    EXPECT_THAT(recorded->values, ElementsAre(Pair<int>{1, 2}, Pair<int>{2, 4}));
}

TEST(TakeTest, LeavesTheSourceAfterTheLastValue) {
    auto source = std::make_shared<Subject<int>>();
    auto recorded = Record(Take(source, 2));
    source->OnNext(1);
    EXPECT_TRUE(source->HasObservers());
    source->OnNext(2);
    // The source is released while the last value is being delivered, without anyone disposing the
    // subscription.
    EXPECT_FALSE(source->HasObservers());
}

TEST(TakeTest, ZeroNeverSubscribes) {
    auto source = std::make_shared<Subject<int>>();
    // With a count of zero no value would ever arrive to trigger the release, so the source must
    // not be subscribed in the first place.
    auto recorded = Record(Take(source, 0));
    EXPECT_FALSE(source->HasObservers());
}

TEST(FirstTest, NestedEmissionFromTheCallbackIsNotLetThrough) {
    auto source = std::make_shared<Subject<int>>();
    std::vector<int> heard;
    auto subscription = First(source)->Subscribe([&](const int& value) {
        heard.push_back(value);
        // Emits again while the first value is still being delivered. First has to close before it
        // calls the subscriber, or this would recurse with 2, 3, 4 and so on.
        source->OnNext(value + 1);
    });
    source->OnNext(1);
    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_FALSE(source->HasObservers());
}

TEST(FirstTest, SourceThatEmitsWhileBeingSubscribedIsLeftAtOnce) {
    auto property = std::make_shared<ReactiveProperty<int>>(7);
    // The property replays its 7 before its Subscribe call has returned a handle. First must
    // remember that it is finished and dispose the handle once it has it, or the property would
    // keep an observer.
    auto recorded = Record(First(property));
    property->Set(8);
    EXPECT_THAT(recorded->values, ElementsAre(7));
    EXPECT_FALSE(property->HasObservers());
}

TEST(TakeUntilTest, ForwardsUntilTheOtherStreamEmitsThenLeavesBoth) {
    auto source = std::make_shared<Subject<int>>();
    auto stop = std::make_shared<Subject<Unit>>();
    auto recorded = Record(TakeUntil(source, stop));
    source->OnNext(1);
    // The braces make a Unit; it is the emission that ends the stream.
    stop->OnNext({});
    source->OnNext(2);

    EXPECT_THAT(recorded->values, ElementsAre(1));
    EXPECT_FALSE(source->HasObservers());
    EXPECT_FALSE(stop->HasObservers());
}

TEST(TakeUntilTest, OtherThatHasAlreadyFiredStopsEverything) {
    auto source = std::make_shared<Subject<int>>();
    // A property replays on subscription, so the stop signal is there before the source can
    // deliver anything.
    auto stop = std::make_shared<ReactiveProperty<bool>>(true);
    auto recorded = Record(TakeUntil(source, stop));
    source->OnNext(1);
    EXPECT_THAT(recorded->values, IsEmpty());
    EXPECT_FALSE(source->HasObservers());
    EXPECT_FALSE(stop->HasObservers());
}

TEST(TakeUntilTest, DisposingLeavesBothStreams) {
    auto source = std::make_shared<Subject<int>>();
    auto stop = std::make_shared<Subject<int>>();
    auto recorded = Record(TakeUntil(source, stop));
    // Here neither stream has emitted, so the release comes from the dispose alone.
    recorded->subscription->Dispose();
    EXPECT_FALSE(source->HasObservers());
    EXPECT_FALSE(stop->HasObservers());
}

TEST(FactoryTest, ReturnGivesItsValueToEachSubscriber) {
    auto stream = Return(std::string("hi"));
    auto first = Record(stream);
    auto second = Record(stream);
    EXPECT_THAT(first->values, ElementsAre("hi"));
    EXPECT_THAT(second->values, ElementsAre("hi"));
    // The temporary record lives until the end of the full expression, so reading its values here
    // is valid.
    EXPECT_THAT(Record(Never<int>())->values, IsEmpty());
}

TEST(OperatorArgumentsTest, NullSourceIsRejected) {
    Observable<int> missing;
    // The operators throw when they are called, not when someone subscribes. TakeUntil checks its
    // second stream too.
    EXPECT_THROW(Where(missing, [](int) { return true; }), std::invalid_argument);
    EXPECT_THROW(Skip(missing, 1), std::invalid_argument);
    EXPECT_THROW(TakeUntil(Never<int>(), missing), std::invalid_argument);
}

}  // namespace
}  // namespace engine::rx
