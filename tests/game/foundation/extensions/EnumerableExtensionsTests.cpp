/*
 * Fixes the results of the collection helpers where they are easy to get wrong: ties, empty input,
 * duplicates, order and the number of random draws. Helpers that take a random source are given a
 * scripted one, so their choice can be worked out by hand and the requested bounds checked. The
 * remaining tests compare plain results, often from tables of small cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/extensions/EnumerableExtensions.h"

namespace qf {
namespace {

using namespace EnumerableExtensions;

// Plays back scripted draws and counts them.
class ScriptedRandom : public Random {
  public:
    // The seed is irrelevant because the three draw methods are overridden. With no script, the
    // first draw throws, which makes an unwanted draw visible.
    explicit ScriptedRandom(std::vector<int> draws = {}) : Random(1u), _draws(std::move(draws)) {}

    int Next() override { return Draw(); }
    int Range(int minInclusive, int maxExclusive) override {
        // Bounds are recorded but not applied: the scripted value is returned even if it lies
        // outside them.
        ranges.emplace_back(minInclusive, maxExclusive);
        return Draw();
    }
    float Value() override { return static_cast<float>(Draw()); }

    int draws = 0;
    std::vector<std::pair<int, int>> ranges;

  private:
    // Checked access, so asking for more draws than were scripted throws instead of reading past
    // the end.
    int Draw() { return _draws.at(draws++); }

    std::vector<int> _draws;
};

struct Item {
    // Tells apart items whose keys are equal; the helpers compare by key alone.
    int id;
    int key;
};

int KeyOf(const Item& item) { return item.key; }

TEST(EnumerableExtensionsTest, MinAndMaxResolveTiesAsDocumented) {
    const std::vector<Item> lowTies = {{0, 3}, {1, 1}, {2, 1}};
    const std::vector<Item> highTies = {{0, 2}, {1, 5}, {2, 5}};

    EXPECT_EQ(MinObj(lowTies, KeyOf).id, 2) << "MinObj keeps the later of equal keys";
    EXPECT_EQ(MinBy(lowTies, KeyOf).id, 1) << "MinBy keeps the earlier of equal keys";
    EXPECT_EQ(MaxObj(highTies, KeyOf).id, 2) << "MaxObj keeps the later of equal keys";
    // Under greater, 5 ranks before 2, so the two items with key 5 tie and the earlier one, id 1,
    // wins.
    EXPECT_EQ(MinBy(highTies, KeyOf, std::greater<>{}).id, 1) << "the comparer decides what is smallest";
    // Without a tie at the sought end the answer is plain: key 2 is the single lowest here, and
    // key 3 the single highest below.
    EXPECT_EQ(MinObj(highTies, KeyOf).id, 0);
    EXPECT_EQ(MaxObj(lowTies, KeyOf).id, 0);
}

TEST(EnumerableExtensionsTest, MinAndMaxOfNothingThrow) {
    const std::vector<Item> empty;
    // The unary plus turns each lambda into a function pointer, giving the list one element type
    // to iterate over.
    for (auto call : {+[](const std::vector<Item>& v) { MinBy(v, KeyOf); },
                      +[](const std::vector<Item>& v) { MinObj(v, KeyOf); },
                      +[](const std::vector<Item>& v) { MaxObj(v, KeyOf); }}) {
        try {
            call(empty);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Sequence contains no elements");
        }
    }
}

// Each element of the second list cancels at most one equal element of the first, starting from
// the front. So {1,2,1,1,1} less {1,1} loses positions 0 and 2 and leaves {2,1,1}, while a surplus
// 1 in {1,2} less {1,1} has no effect.
TEST(EnumerableExtensionsTest, SubtractElementsIsAMultisetDifference) {
    struct Case {
        std::vector<int> first;
        std::vector<int> second;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 2}, {3}, {1, 2}}, {{1, 2}, {1, 1}, {2}},      {{1, 2, 1, 1, 1}, {1, 1}, {2, 1, 1}},
        {{}, {1}, {}},         {{3, 1, 3}, {}, {3, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.first) + " - " + testing::PrintToString(c.second));
        EXPECT_EQ(SubtractElements(c.first, c.second), c.expected);
    }
}

// Empty optionals are counted like any other value: two less one leaves one, just as three 'a'
// less two leaves the last 'a'.
TEST(EnumerableExtensionsTest, SubtractElementsCountsNullsApart) {
    using Element = std::optional<char>;
    const std::vector<Element> first = {'a', 'b', 'a', 'a', std::nullopt, std::nullopt};
    const std::vector<Element> second = {'a', 'a', std::nullopt};

    EXPECT_EQ(SubtractElements(first, second), (std::vector<Element>{'b', 'a', std::nullopt}));
}

TEST(EnumerableExtensionsTest, SubtractElementsUsesTheComparer) {
    const auto sameLetters = [](const std::string& left, const std::string& right) {
        return std::ranges::equal(left, right,
                                  [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    const std::vector<std::string> first = {"Coin", "Gem", "coin"};
    const std::vector<std::string> second = {"COIN"};

    // "COIN" cancels "Coin", the first match when case is ignored, and "coin" stays. With default
    // equality nothing matches, so the list comes back whole.
    EXPECT_EQ(SubtractElements(first, second, sameLetters), (std::vector<std::string>{"Gem", "coin"}));
    EXPECT_EQ(SubtractElements(first, second), first);
}

TEST(EnumerableExtensionsTest, ChunkByGroupsConsecutiveElements) {
    struct Case {
        int count;
        int size;
        std::vector<std::size_t> groupSizes;
    };
    const Case cases[] = {{7, 3, {3, 3, 1}}, {6, 3, {3, 3}}, {2, 5, {2}}, {0, 3, {}}, {3, 1, {1, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " by " + std::to_string(c.size));
        std::vector<int> source(c.count);
        for (int i = 0; i < c.count; ++i) source[i] = i;

        const auto groups = ChunkBy(source, c.size);

        std::vector<std::size_t> sizes;
        std::vector<int> flattened;
        for (const auto& group : groups) {
            sizes.push_back(group.size());
            flattened.insert(flattened.end(), group.begin(), group.end());
        }
        EXPECT_EQ(sizes, c.groupSizes);
        // Sizes alone would not notice lost or reordered elements, so the groups are joined again
        // and compared with the source.
        EXPECT_EQ(flattened, source) << "groups keep source order";
    }
    // A group size of zero is rejected with an exception.
    EXPECT_THROW(ChunkBy(std::vector<int>{1}, 0), std::invalid_argument);
}

TEST(EnumerableExtensionsTest, RandomElementPicksByEnumerationPosition) {
    const std::map<std::string, int> rewards = {{"a", 10}, {"b", 20}, {"c", 30}};
    ScriptedRandom random({2, 0});

    // The map iterates in key order, so draw 2 lands on "c" and draw 0 on "a". The upper bound
    // asked for is the entry count, exclusive.
    EXPECT_EQ(RandomElement(rewards, &random), 30);
    EXPECT_EQ(RandomElement(rewards, &random), 10);
    EXPECT_EQ(random.ranges, (std::vector<std::pair<int, int>>{{0, 3}, {0, 3}}));
}

// The script is empty, so any draw would throw before the count is even checked.
TEST(EnumerableExtensionsTest, RandomElementOfOneEntryDrawsNothing) {
    ScriptedRandom random;
    EXPECT_EQ(RandomElement(std::map<int, std::string>{{4, "only"}}, &random), "only");
    EXPECT_EQ(random.draws, 0);
}

TEST(EnumerableExtensionsTest, RandomElementOfNothingThrows) {
    try {
        RandomElement(std::map<int, int>{});
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "List needs at least one entry to call Random()");
    }
}

TEST(EnumerableExtensionsTest, ShuffleOrdersByOneDrawPerElement) {
    ScriptedRandom random({5, 1, 3, 1});
    const std::vector<char> source = {'a', 'b', 'c', 'd'};

    // The draws give a=5, b=1, c=3, d=1. Sorting by them yields b, d, c, a, with b ahead of d
    // because the tie keeps source order.
    EXPECT_EQ(Shuffle(source, &random), (std::vector<char>{'b', 'd', 'c', 'a'}))
        << "equal keys keep source order";
    EXPECT_EQ(random.draws, 4);

    // Without a scripted source the order is unknown, so the result is sorted back and compared
    // with the source, which is already sorted.
    auto shuffled = Shuffle(source);
    std::ranges::sort(shuffled);
    EXPECT_EQ(shuffled, source) << "the shared random gives a permutation";
}

TEST(EnumerableExtensionsTest, IndexOfFindsTheFirstEqualElement) {
    const std::vector<std::string> names = {"a", "b", "a"};
    EXPECT_EQ(IndexOf(names, "a"), 0);
    EXPECT_EQ(IndexOf(names, std::string("b")), 1);
    // An absent element gives -1 rather than an exception.
    EXPECT_EQ(IndexOf(names, "z"), -1);
}

}  // namespace
}  // namespace qf
