/*
 * Tests properties that hold a value and announce its changes, along with the read-only and
 * derived forms built on them. A subscriber first hears the current value, then each change;
 * setting an equal value is silent unless notification is forced. The harder cases change or
 * subscribe to the property from inside a callback, where stale or doubled values could appear.
 * The derived form follows any source stream and releases it on disposal or destruction.
 */
#include "engine/rx/ReactiveProperty.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Subject.h"

namespace engine::rx {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A property starts at initial, gets one subscriber and is then given each value in sets; heard is
// everything the subscriber receives, with the replayed initial value first.
struct ChangeCase {
    const char* name;
    int initial;
    std::vector<int> sets;
    std::vector<int> heard;
};

class ReactivePropertyChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ReactivePropertyChangeTest, ReplaysCurrentValueThenNotifiesOnlyOnChange) {
    const auto& param = GetParam();
    auto property = std::make_shared<ReactiveProperty<int>>(param.initial);
    std::vector<int> heard;
    auto subscription = property->Subscribe([&](const int& value) { heard.push_back(value); });
    for (int value : param.sets) property->Set(value);

    EXPECT_THAT(heard, ElementsAreArray(param.heard));
    // The check for an empty list is needed because back() on an empty vector is undefined.
    EXPECT_EQ(property->Value(), param.sets.empty() ? param.initial : param.sets.back());
}

// In "Repeats" the replay gives 0, then 1 and 2 are heard once each, and the final 1 is heard
// again because it differs from the 2 before it.
INSTANTIATE_TEST_SUITE_P(Sequences, ReactivePropertyChangeTest,
                         ::testing::Values(ChangeCase{"NoSets", 4, {}, {4}},
                                           ChangeCase{"SameAsInitial", 4, {4, 4}, {4}},
                                           ChangeCase{"Distinct", 0, {1, 2, 3}, {0, 1, 2, 3}},
                                           ChangeCase{"Repeats", 0, {1, 1, 2, 2, 1}, {0, 1, 2, 1}},
                                           ChangeCase{"BackToInitial", 7, {8, 7}, {7, 8, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReactivePropertyTest, DefaultsToValueInitialised) {
    ReactiveProperty<std::string> text;
    ReactiveProperty<int> number;
    EXPECT_EQ(text.Value(), "");
    EXPECT_EQ(number.Value(), 0);
}

TEST(ReactivePropertyTest, LateSubscriberHearsTheCurrentValueNotTheHistory) {
    ReactiveProperty<int> property(1);
    property.Set(2);
    property.Set(3);
    std::vector<int> heard;
    auto subscription = property.Subscribe([&](const int& value) { heard.push_back(value); });
    // The replay holds only the latest value; the 1 and 2 are gone.
    EXPECT_THAT(heard, ElementsAre(3));
}

TEST(ReactivePropertyTest, ForcedNotificationPublishesAnEqualValue) {
    ReactiveProperty<int> property(5);
    std::vector<int> heard;
    auto subscription = property.Subscribe([&](const int& value) { heard.push_back(value); });
    property.SetValueAndForceNotify(5);
    property.SetValueAndForceNotify(6);
    // The first 5 is the replay and the second is the forced one, which a plain Set would have
    // swallowed.
    EXPECT_THAT(heard, ElementsAre(5, 5, 6));
}

// The shape of the game's write-back wrapper: the saved field must hold the value before anyone hears it.
class SavedInt : public ReactiveProperty<int> {
  public:
    // Keeps a reference, so the field must outlive the property. Construction does not write the
    // initial value to the field.
    SavedInt(int initial, int& field) : ReactiveProperty<int>(initial), _field(field) {}
    int writes = 0;

  protected:
    // The hook that stores a new value. The field is written before the base class takes over, so
    // a subscriber that reads the field sees the value it is being told about.
    void SetValue(const int& value) override {
        _field = value;
        ++writes;
        ReactiveProperty<int>::SetValue(value);
    }

  private:
    int& _field;
};

TEST(ReactivePropertyTest, StoreHookRunsBeforeNotificationAndNotForEqualValues) {
    // Deliberately different from the property's initial 1: the replay runs no store hook, so the
    // subscriber sees 0 in the field at first.
    int field = 0;
    SavedInt property(1, field);
    std::vector<int> fieldWhenHeard;
    auto subscription = property.Subscribe([&](const int&) { fieldWhenHeard.push_back(field); });
    property.Set(2);
    property.Set(2);
    property.SetValueAndForceNotify(2);

    // Set(2) counts once, the equal Set never reaches the hook, and the forced call counts again.
    EXPECT_EQ(property.writes, 2);
    EXPECT_EQ(field, 2);
    EXPECT_THAT(fieldWhenHeard, ElementsAre(0, 2, 2));
}

TEST(ReactivePropertyTest, NestedSetLeavesEverySubscriberWithTheNewestValueLast) {
    ReactiveProperty<int> property(0);
    std::vector<int> first;
    std::vector<int> second;
    auto a = property.Subscribe([&](const int& value) {
        first.push_back(value);
        // Changes the value while the notification for 1 is still going round, possibly before the
        // second subscriber has heard it.
        if (value == 1) property.Set(2);
    });
    auto b = property.Subscribe([&](const int& value) { second.push_back(value); });
    property.Set(1);

    EXPECT_THAT(first, ElementsAre(0, 1, 2));
    // Only the last value is fixed: whether this subscriber hears the 1 at all is left open, but a
    // 1 arriving after the 2 would leave it out of date.
    EXPECT_EQ(second.back(), 2);
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactivePropertyTest, SubscriberAddedDuringANotificationHearsTheValueExactlyOnce) {
    ReactiveProperty<int> property(0);
    std::vector<int> late;
    DisposablePtr lateSubscription;
    auto a = property.Subscribe([&](const int& value) {
        // The new subscriber gets the 1 by replay, so the notification already under way must not
        // deliver it a second time. The null check keeps later values from adding another
        // subscription.
        if (value == 1 && !lateSubscription)
            lateSubscription = property.Subscribe([&](const int& heard) { late.push_back(heard); });
    });
    property.Set(1);
    property.Set(2);

    EXPECT_THAT(late, ElementsAre(1, 2));
}

TEST(ReactivePropertyTest, DisposeDropsSubscribersButKeepsTheValue) {
    ReactiveProperty<int> property(1);
    std::vector<int> heard;
    auto subscription = property.Subscribe([&](const int& value) { heard.push_back(value); });
    property.Dispose();
    // The value is still stored after disposal, but nobody is told. The subscription on the next
    // line gets no replay either.
    property.Set(2);
    auto late = property.Subscribe([&](const int& value) { heard.push_back(value); });

    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_EQ(property.Value(), 2);
    EXPECT_FALSE(property.HasObservers());
}

TEST(ReadOnlyViewTest, ForwardsValueAndChangesWithoutExposingTheSetter) {
    auto property = std::make_shared<ReactiveProperty<int>>(1);
    ReadOnlyReactiveProperty<int> view = ToReadOnly(property);
    std::vector<int> heard;
    auto subscription = view->Subscribe([&](const int& value) { heard.push_back(value); });
    property->Set(2);

    EXPECT_EQ(view->Value(), 2);
    EXPECT_THAT(heard, ElementsAre(1, 2));
    // The view is an object of its own and not the property under another type, so a cast cannot
    // get the setter back.
    EXPECT_EQ(dynamic_cast<ReactiveProperty<int>*>(view.get()), nullptr);
}

TEST(DerivedReactivePropertyTest, KeepsTheLatestSourceValueAndPublishesOnlyChanges) {
    auto source = std::make_shared<Subject<int>>();
    auto derived = ToReadOnlyReactiveProperty<int>(source, 10);
    // Arrives before anyone listens, so it replaces the initial 10 and is what the subscriber
    // hears first. The second 11 is equal and stays silent.
    source->OnNext(11);
    std::vector<int> heard;
    auto subscription = derived->Subscribe([&](const int& value) { heard.push_back(value); });
    source->OnNext(11);
    source->OnNext(12);

    EXPECT_EQ(derived->Value(), 12);
    EXPECT_THAT(heard, ElementsAre(11, 12));
}

TEST(DerivedReactivePropertyTest, TakesAReplayingSourceValueAtOnce) {
    auto source = std::make_shared<ReactiveProperty<std::string>>("ready");
    // No initial value is passed; the source replays while the derived property is being built, so
    // Value() is right at once.
    auto derived = ToReadOnlyReactiveProperty<std::string>(source);
    EXPECT_EQ(derived->Value(), "ready");
}

TEST(DerivedReactivePropertyTest, LeavesTheSourceWhenDisposedOrDestroyed) {
    auto source = std::make_shared<Subject<int>>();
    auto derived = ToReadOnlyReactiveProperty<int>(source, 0);
    ASSERT_TRUE(source->HasObservers());
    derived->Dispose();
    EXPECT_FALSE(source->HasObservers());
    source->OnNext(5);
    // The 5 came after disposal and is ignored; the last value remains readable.
    EXPECT_EQ(derived->Value(), 0);

    auto other = ToReadOnlyReactiveProperty<int>(source, 0);
    ASSERT_TRUE(source->HasObservers());
    other.reset();
    EXPECT_FALSE(source->HasObservers());
    // The derived property no longer exists, so this emission must not reach a callback that still
    // refers to it.
    source->OnNext(6);
}

}  // namespace
}  // namespace engine::rx
