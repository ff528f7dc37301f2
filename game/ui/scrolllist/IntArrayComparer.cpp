/*
 * Compares int vectors by length and elements, and rejects an absent second vector before it looks
 * at the first.
 */
#include "game/ui/scrolllist/IntArrayComparer.h"

#include <functional>
#include <stdexcept>

namespace qf {

bool IntArrayComparer::Equals(const std::vector<int>* x, const std::vector<int>* y) const {
    if (!y) throw std::invalid_argument("y");
    return x && *x == *y;
}

std::size_t IntArrayComparer::GetHashCode(const std::vector<int>* array) const {
    return std::hash<const void*>{}(array);
}

}  // namespace qf
