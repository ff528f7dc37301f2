/*
 * Draws from a 32-bit Mersenne Twister. Next and Range go through Below, which may use up several
 * raw draws, while Value takes exactly one.
 */
#include "game/foundation/Random.h"

#include <limits>

namespace qf {

Random::Random() : _engine(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : _engine(seed) {}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::SetSeed(std::uint32_t seed) { _engine.seed(seed); }

// The bound must not be zero. For bound 10 the limit is 4294967290, so the top six raw values are
// drawn again and each remainder keeps an equal share.
std::uint32_t Random::Below(std::uint32_t bound) {
    // Rejection keeps every value equally likely for bounds that do not divide 2^32.
    const std::uint32_t limit =
        std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % bound;
    std::uint32_t draw = _engine();
    while (draw >= limit) draw = _engine();
    return draw % bound;
}

int Random::Next() { return static_cast<int>(Below(std::numeric_limits<int>::max())); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range uses no draw, so a seeded sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed in 64 bits because the distance between two ints can exceed INT32_MAX.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(_engine()) /
                              static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace qf
