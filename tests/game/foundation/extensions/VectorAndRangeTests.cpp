/*
 * Covers the vector helpers, the inclusive integer range and the random source beneath it. The
 * range tests use a source that records the bounds it is asked for, which shows how an inclusive
 * upper end becomes an exclusive one. The rest check rounding, seeding and the limits of each kind
 * of draw.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/foundation/Random.h"
#include "game/foundation/extensions/IntRange.h"
#include "game/foundation/extensions/Vector3Extensions.h"

namespace qf {
namespace {

// Halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. NaN becomes 0,
// and values too large for an int stop at its limits.
TEST(Vector3ExtensionsTest, RoundsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{0.5f, 0},  {1.5f, 2},    {2.5f, 2}, {-0.5f, 0},       {-1.5f, -2},
                          {1.49f, 1}, {-2.51f, -3}, {NAN, 0},  {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Vector3Extensions::ToVector3Int({c.value, 0.0f, 0.0f}).x, c.expected);
    }
    EXPECT_EQ(Vector3Extensions::ToVector3Int({0.5f, 1.5f, -3.7f}), glm::ivec3(0, 2, -4));
}

// The setters return a changed copy; the source vector is const and is reused by each check.
TEST(Vector3ExtensionsTest, SettersReplaceOneComponent) {
    const glm::vec3 v(1, 2, 3);
    EXPECT_EQ(Vector3Extensions::SetX(v, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(Vector3Extensions::SetY(v, 9.5f), glm::vec3(1, 9.5f, 3));
    EXPECT_EQ(Vector3Extensions::SetZ(v, -1), glm::vec3(1, 2, -1));
    EXPECT_EQ(Vector3Extensions::SetY(glm::ivec3(1, 2, 3), 7), glm::ivec3(1, 7, 3));
}

// Notes the bounds and then draws for real. The fixed seed makes every run see the same values.
class RecordingRandom : public Random {
  public:
    RecordingRandom() : Random(7u) {}
    int Range(int minInclusive, int maxExclusive) override {
        calls.emplace_back(minInclusive, maxExclusive);
        return Random::Range(minInclusive, maxExclusive);
    }
    std::vector<std::pair<int, int>> calls;
};

TEST(IntRangeTest, RandomCoversBothEnds) {
    RecordingRandom random;
    const IntRange range(2, 4);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(range.Random(&random));

    // The set must match exactly, so a missing end and a value outside 2..4 both fail.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(random.calls.front(), std::make_pair(2, 5)) << "upper bound passed exclusive";
}

TEST(IntRangeTest, SingleValueAndTopOfIntRange) {
    EXPECT_EQ(IntRange(6, 6).Random(), 6);
    RecordingRandom random;
    // Adding one to INT_MAX would overflow, so the bound is passed on as it is.
    IntRange(INT_MAX - 1, INT_MAX).Random(&random);
    EXPECT_EQ(random.calls.front(), std::make_pair(INT_MAX - 1, INT_MAX));
}

TEST(RandomTest, SameSeedRepeatsTheDraws) {
    Random first(42u);
    Random second(7u);
    // Reseeding must discard the state left by seed 7. Mixing the three kinds of draw below shows
    // that they advance both generators alike.
    second.SetSeed(42u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(first.Next(), second.Next());
        EXPECT_EQ(first.Range(-3, 3), second.Range(-3, 3));
        EXPECT_EQ(first.Value(), second.Value());
    }
}

TEST(RandomTest, DrawsStayInRange) {
    Random random(3u);
    for (int i = 0; i < 500; ++i) {
        const int next = random.Next();
        EXPECT_GE(next, 0);
        EXPECT_LT(next, INT_MAX);
        const int ranged = random.Range(-2, 3);
        EXPECT_GE(ranged, -2);
        EXPECT_LT(ranged, 3);
        const float value = random.Value();
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
    // An empty or reversed range returns the lower argument instead of failing.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 1), 5);
    // The width of this range is 4294967295, which does not fit in an int.
    const int wide = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

}  // namespace
}  // namespace qf
