#pragma once

#include <cstdint>
#include <random>

namespace qf {

// The game's source of non-cryptographic randomness. One shared instance serves the whole
// process; `--seed` calls SetSeed on it so a run can be repeated. The draws are computed
// here rather than through the standard distributions, whose results differ between
// standard libraries. Methods are virtual so tests can script the draws.
// Used from the main thread only.
class Random {
  public:
    // Seeded from the operating system.
    Random();
    explicit Random(std::uint32_t seed);
    virtual ~Random() = default;

    static Random& Shared();

    void SetSeed(std::uint32_t seed);

    // A non-negative integer below INT32_MAX.
    virtual int Next();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1], both ends included.
    virtual float Value();

  private:
    std::uint32_t Below(std::uint32_t bound);

    std::mt19937 _engine;
};

}  // namespace qf
