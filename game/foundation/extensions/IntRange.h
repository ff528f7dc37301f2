#pragma once

namespace qf {

class Random;

// An inclusive range of integers.
struct IntRange {
    int Min = 0;
    int Max = 0;

    IntRange() = default;
    IntRange(int min, int max) : Min(min), Max(max) {}

    // Uniform in [Min, Max]; draws from the shared random unless a source is given.
    // With Max at the int limit the top value is never drawn.
    int Random(qf::Random* random = nullptr) const;

    bool operator==(const IntRange&) const = default;
};

}  // namespace qf
