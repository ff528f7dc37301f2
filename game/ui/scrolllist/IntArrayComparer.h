#pragma once

#include <cstddef>
#include <vector>

namespace qf {

// Equality of int arrays element by element; serves to drop a window equal to the one before.
class IntArrayComparer {
  public:
    // Throws std::invalid_argument naming "y" when y is absent; an absent x equals nothing.
    bool Equals(const std::vector<int>* x, const std::vector<int>* y) const;
    // The array object's identity.
    std::size_t GetHashCode(const std::vector<int>* array) const;
};

}  // namespace qf
