/*
 * Checks the stream filters, the shared constant properties and the conversion of a saved map into
 * reactive properties. The filter tests push a fixed list through a subject and compare what comes
 * out. The persistence tests set a property and then look at the map it was built from; the
 * properties write straight into that map, so it has to stay alive while they are in use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/reactive/ReactiveExtensions.h"

namespace qf {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

template <class T>
std::vector<T> Collect(const engine::rx::Observable<T>& stream, const std::vector<T>& inputs,
                       engine::rx::Subject<T>& subject) {
    std::vector<T> seen;
    // Subscribing comes before the pushes because a subject does not replay past values. The
    // callback writes to a local vector, so the subscription is disposed before the function
    // returns.
    auto subscription = stream->Subscribe([&seen](const T& value) { seen.push_back(value); });
    for (const T& input : inputs) subject.OnNext(input);
    subscription->Dispose();
    return seen;
}

TEST(ReactiveExtensionsTest, IfTrueAndIfFalseKeepOnlyTheirValues) {
    auto subject = std::make_shared<engine::rx::Subject<bool>>();
    // Two of each value: a filter that let everything through, or dropped repeats, would give a
    // list of the wrong length.
    const std::vector<bool> inputs{false, true, true, false};

    EXPECT_THAT(Collect(IfTrue(subject), inputs, *subject), ElementsAre(true, true));
    EXPECT_THAT(Collect(IfFalse(subject), inputs, *subject), ElementsAre(false, false));
}

TEST(ReactiveExtensionsTest, IfTrueOverAPropertyPassesItsCurrentTrueValue) {
    auto property = std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    int trues = 0;

    // A property delivers its current value on subscription, so the count is 1 here, stays 1 after
    // false and becomes 2 after the second true.
    auto subscription = IfTrue(property)->Subscribe([&trues](bool) { ++trues; });
    property->Set(false);
    property->Set(true);

    EXPECT_EQ(trues, 2);
}

struct ShopPanel {};
struct SettingsPanel {};

TEST(ReactiveExtensionsTest, ForTypeKeepsOnlyThatType) {
    auto subject = std::make_shared<engine::rx::Subject<std::type_index>>();
    const std::vector<std::type_index> inputs{typeid(ShopPanel), typeid(SettingsPanel), typeid(ShopPanel)};

    auto seen = Collect(ForType<ShopPanel>(subject), inputs, *subject);

    EXPECT_THAT(seen, ElementsAre(std::type_index(typeid(ShopPanel)), std::type_index(typeid(ShopPanel))));
}

TEST(ReactiveExtensionsTest, ConstantPropertiesAreSharedAndCannotBeSet) {
    EXPECT_TRUE(AlwaysTrueProperty()->Value());
    EXPECT_FALSE(AlwaysFalseProperty()->Value());
    EXPECT_EQ(ZeroIntProperty()->Value(), 0);
    EXPECT_EQ(AlwaysTrueProperty().get(), AlwaysTrueProperty().get());
    // The shared object must not be a settable property, or one caller could cast it and change
    // the constant for the others.
    EXPECT_EQ(dynamic_cast<engine::rx::ReactiveProperty<bool>*>(AlwaysTrueProperty().get()), nullptr);

    std::vector<bool> seen;
    auto subscription = AlwaysFalseProperty()->Subscribe([&seen](bool value) { seen.push_back(value); });
    EXPECT_THAT(seen, ElementsAre(false));
}

enum class Currency { Coins = 1, Gems = 3 };

TEST(ReactiveExtensionsTest, ToReactivePersistenceOfAnEmptyDictionaryIsEmpty) {
    std::map<int, int> saved;

    EXPECT_THAT(ToReactivePersistence(saved), IsEmpty());
    EXPECT_THAT(ToReactivePersistence<Currency>(saved), IsEmpty());
}

TEST(ReactiveExtensionsTest, ToReactivePersistenceWritesEachChangeBack) {
    std::map<int, int> saved{{1, 10}, {3, 0}};

    auto properties = ToReactivePersistence(saved);
    ASSERT_THAT(properties, ElementsAre(Pair(1, testing::_), Pair(3, testing::_)));
    EXPECT_EQ(properties.at(1)->Value(), 10);
    properties.at(3)->Set(4);

    EXPECT_THAT(saved, ElementsAre(Pair(1, 10), Pair(3, 4)));
}

TEST(ReactiveExtensionsTest, ToReactivePersistenceByEnumKeysTheSavedIntegers) {
    std::map<int, double> saved{{1, 0.5}, {3, 2.0}};

    auto properties = ToReactivePersistence<Currency>(saved);
    // Keys are the enum's integer values: Gems is 3, so 7.25 lands in entry 3 and entry 1 keeps
    // 0.5.
    properties.at(Currency::Gems)->Set(7.25);

    EXPECT_EQ(properties.at(Currency::Coins)->Value(), 0.5);
    EXPECT_THAT(saved, ElementsAre(Pair(1, 0.5), Pair(3, 7.25)));
}

TEST(ReactiveExtensionsTest, ToReactivePersistenceWorksOverAnInsertionOrderedMap) {
    nlohmann::ordered_map<int, int> saved;
    saved[3] = 30;
    saved[1] = 10;

    auto properties = ToReactivePersistence<Currency>(saved);
    // Entries keep their insertion order, 3 before 1, so writing 11 has to update the existing
    // entry in place and not remove and add it again.
    properties.at(Currency::Coins)->Set(11);

    EXPECT_THAT(properties,
                UnorderedElementsAre(Pair(Currency::Coins, testing::_), Pair(Currency::Gems, testing::_)));
    EXPECT_THAT(saved, ElementsAre(Pair(3, 30), Pair(1, 11)));
}

}  // namespace
}  // namespace qf
