/*
 * Exercises the operators that join several streams: merging, combining the latest values and
 * switching to the newest inner stream. Values are pushed by hand through subjects, which emit
 * only when told to, or come from reactive properties, which also replay their current value on
 * subscription. Delivery is synchronous, so the output can be checked right after OnNext().
 * HasObservers() on the sources then shows whether an operator let go of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/CombineLatest.h"
#include "engine/rx/Merge.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Switch.h"

namespace engine::rx {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The values heard from a stream, together with the subscription that delivers them. Members are
// destroyed in reverse order, so the subscription handle goes before the vector it fills.
template <class T>
struct Recorded {
    std::vector<T> values;
    DisposablePtr subscription;
};

// Subscribes at once, so replayed values are already recorded on return. The callback holds a raw
// pointer because a shared one would form a cycle: record, subscription, callback and back to the
// record. Keep the returned record for as long as the stream may emit.
template <class T>
std::shared_ptr<Recorded<T>> Record(const Observable<T>& stream) {
    auto recorded = std::make_shared<Recorded<T>>();
    recorded->subscription =
        stream->Subscribe([raw = recorded.get()](const T& value) { raw->values.push_back(value); });
    return recorded;
}

TEST(MergeTest, ForwardsEverySourceInArrivalOrderAndLeavesThemAllOnDispose) {
    auto a = std::make_shared<Subject<int>>();
    auto b = std::make_shared<Subject<int>>();
    auto c = std::make_shared<ReactiveProperty<int>>(100);
    // The property is last in the list, yet its 100 is heard first, because it replays during
    // subscription, before either subject has emitted.
    auto recorded = Record(Merge<int>({a, b, c}));
    a->OnNext(1);
    b->OnNext(2);
    a->OnNext(3);
    recorded->subscription->Dispose();
    a->OnNext(4);

    EXPECT_THAT(recorded->values, ElementsAre(100, 1, 2, 3));
    EXPECT_FALSE(a->HasObservers());
    EXPECT_FALSE(b->HasObservers());
    EXPECT_FALSE(c->HasObservers());
}

TEST(MergeTest, TwoSourceFormAcceptsSubjectsDirectly) {
    auto a = std::make_shared<Subject<std::string>>();
    auto b = std::make_shared<Subject<std::string>>();
    auto recorded = Record(Merge(a, b));
    b->OnNext("b");
    a->OnNext("a");
    // The output follows arrival, not the order of the arguments.
    EXPECT_THAT(recorded->values, ElementsAre("b", "a"));
    // A null source is refused while the stream is being built, before anyone subscribes.
    EXPECT_THROW(Merge<int>({nullptr}), std::invalid_argument);
}

// Four sources that hold no value of their own, so a combination stays silent until each one used
// has been pushed.
class CombineLatestTest : public ::testing::Test {
  protected:
    std::shared_ptr<Subject<int>> a = std::make_shared<Subject<int>>();
    std::shared_ptr<Subject<int>> b = std::make_shared<Subject<int>>();
    std::shared_ptr<Subject<int>> c = std::make_shared<Subject<int>>();
    std::shared_ptr<Subject<int>> d = std::make_shared<Subject<int>>();
};

TEST_F(CombineLatestTest, TwoSourcesPublishOnlyOnceBothHavePublishedThenOnEveryChange) {
    auto recorded = Record(CombineLatest(a, b, [](int x, int y) { return x * 10 + y; }));
    a->OnNext(1);
    a->OnNext(2);
    EXPECT_THAT(recorded->values, IsEmpty());
    b->OnNext(5);
    a->OnNext(3);
    b->OnNext(6);
    // The 1 from a is overwritten before b has a value and never appears. The pairs are (2, 5),
    // (3, 5) and (3, 6).
    EXPECT_THAT(recorded->values, ElementsAre(25, 35, 36));
}

TEST_F(CombineLatestTest, ThreeSourcesMixTypesAndWaitForTheLast) {
    // This source has a value from the start, so the combination waits only for a and b.
    auto name = std::make_shared<ReactiveProperty<std::string>>("p");
    auto recorded = Record(CombineLatest(a, name, b, [](int x, const std::string& s, int y) {
        return s + std::to_string(x) + std::to_string(y);
    }));
    a->OnNext(1);
    EXPECT_THAT(recorded->values, IsEmpty());
    b->OnNext(2);
    name->Set("q");
    EXPECT_THAT(recorded->values, ElementsAre("p12", "q12"));
}

TEST_F(CombineLatestTest, FourSourcesPublishAfterEachHasPublishedAndLeaveAllOnDispose) {
    auto recorded =
        Record(CombineLatest(a, b, c, d, [](int w, int x, int y, int z) { return w + x + y + z; }));
    a->OnNext(1);
    b->OnNext(10);
    c->OnNext(100);
    EXPECT_THAT(recorded->values, IsEmpty());
    d->OnNext(1000);
    c->OnNext(200);
    // 1 + 10 + 100 + 1000 = 1111; raising c from 100 to 200 adds another 100.
    EXPECT_THAT(recorded->values, ElementsAre(1111, 1211));

    recorded->subscription->Dispose();
    for (const auto& source : {a, b, c, d}) EXPECT_FALSE(source->HasObservers());
}

TEST_F(CombineLatestTest, ListFormGivesTheLatestValuesInSourceOrder) {
    auto recorded = Record(CombineLatest<int>({a, b, c}));
    c->OnNext(3);
    a->OnNext(1);
    a->OnNext(2);
    EXPECT_THAT(recorded->values, IsEmpty());
    b->OnNext(5);
    c->OnNext(4);
    // Positions follow the source list although c was the first to emit. Each result is a full
    // snapshot, so the later change to c leaves the first vector as it was.
    EXPECT_THAT(recorded->values, ElementsAre(std::vector<int>{2, 5, 3}, std::vector<int>{2, 5, 4}));

    recorded->subscription->Dispose();
    for (const auto& source : {a, b, c}) EXPECT_FALSE(source->HasObservers());
}

TEST_F(CombineLatestTest, ListFormWithNoSourcesNeverPublishes) {
    // With no sources there is no empty vector at subscription either; the stream simply stays
    // silent.
    auto recorded = Record(CombineLatest<int>(std::vector<Observable<int>>{}));
    EXPECT_THAT(recorded->values, IsEmpty());
}

TEST_F(CombineLatestTest, ReplayingSourcesPublishAtSubscription) {
    auto x = std::make_shared<ReactiveProperty<int>>(1);
    auto y = std::make_shared<ReactiveProperty<int>>(2);
    auto recorded = Record(CombineLatest(x, y, [](int p, int q) { return p - q; }));
    // The replay of x alone is not enough; the replay of y completes the pair, giving a single
    // result of 1 - 2.
    EXPECT_THAT(recorded->values, ElementsAre(-1));
}

class SwitchTest : public ::testing::Test {
  protected:
    std::shared_ptr<Subject<Observable<int>>> outer = std::make_shared<Subject<Observable<int>>>();
    std::shared_ptr<Subject<int>> first = std::make_shared<Subject<int>>();
    std::shared_ptr<Subject<int>> second = std::make_shared<Subject<int>>();
};

TEST_F(SwitchTest, FollowsOnlyTheLatestInnerStream) {
    auto recorded = Record(Switch(outer));
    outer->OnNext(first);
    first->OnNext(1);
    outer->OnNext(second);
    // Comes from the stream that has been left, so the 2 is dropped.
    first->OnNext(2);
    second->OnNext(3);

    EXPECT_THAT(recorded->values, ElementsAre(1, 3));
    EXPECT_FALSE(first->HasObservers());
}

TEST_F(SwitchTest, NullInnerStreamLeavesThePreviousOne) {
    auto recorded = Record(Switch(outer));
    outer->OnNext(first);
    // Null is a valid value here, unlike in Merge: it ends the current inner stream and puts
    // nothing in its place.
    outer->OnNext(nullptr);
    first->OnNext(1);
    EXPECT_THAT(recorded->values, IsEmpty());
    EXPECT_FALSE(first->HasObservers());
}

TEST_F(SwitchTest, DisposingLeavesOuterAndInner) {
    auto recorded = Record(Switch(outer));
    outer->OnNext(first);
    recorded->subscription->Dispose();
    EXPECT_FALSE(outer->HasObservers());
    EXPECT_FALSE(first->HasObservers());
}

TEST_F(SwitchTest, InnerStreamThatBringsTheNextOneWhileSubscribingLosesToIt) {
    auto replaying = std::make_shared<ReactiveProperty<int>>(7);
    std::vector<int> heard;
    // The callback pushes a new inner stream while the previous one is still replaying its 7, so
    // the switch happens before that inner Subscribe call has returned. The subscription that
    // comes back late must be dropped and must not displace the newer one; otherwise the 8 would
    // be heard and the 9 lost.
    auto subscription = Switch(outer)->Subscribe([&](const int& value) {
        heard.push_back(value);
        if (value == 7) outer->OnNext(second);
    });
    outer->OnNext(replaying);
    replaying->Set(8);
    second->OnNext(9);

    EXPECT_THAT(heard, ElementsAre(7, 9));
    EXPECT_FALSE(replaying->HasObservers());
    EXPECT_TRUE(second->HasObservers());
}

}  // namespace
}  // namespace engine::rx
