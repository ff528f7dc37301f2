/*
 * Draws through a generator with an exclusive upper bound: for 1 to 3 it calls Range(1, 4).
 */
#include "game/foundation/extensions/IntRange.h"

#include <limits>

#include "game/foundation/Random.h"

namespace qf {

int IntRange::Random(qf::Random* random) const {
    qf::Random& source = random != nullptr ? *random : qf::Random::Shared();
    // Max + 1 would overflow at the int limit.
    const int maxExclusive = Max < std::numeric_limits<int>::max() ? Max + 1 : Max;
    return source.Range(Min, maxExclusive);
}

}  // namespace qf
