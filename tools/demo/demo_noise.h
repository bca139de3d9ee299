// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

// Seeded pseudo-random numbers of our own, so the same seed gives the same bytes with any
// standard library (the distributions of <random> differ between implementations).

namespace vdx::demo {

// SplitMix64: small, fast and good enough for counting noise.
class DemoNoise {
  public:
    explicit DemoNoise(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), from the top 53 bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

    // Approximately standard normal: the sum of four uniforms, centred and scaled to unit
    // variance. Bounded by about 3.5, which keeps noisy counts inside their range.
    double Gaussian() {
        double sum = Uniform() + Uniform() + Uniform() + Uniform();
        return (sum - 2.0) * 1.7320508075688772;
    }

    // A count drawn around `mean` with the spread of counting statistics.
    double Counts(double mean) { return mean + std::sqrt(mean > 1.0 ? mean : 1.0) * Gaussian(); }

  private:
    std::uint64_t state_;
};

// One seed per spectrum, so that every spectrum can be made on its own and in any order.
inline std::uint64_t SpectrumSeed(std::uint32_t seed, int kind, int first, int second) {
    DemoNoise mixer(std::uint64_t{seed} * 0x100000001B3ull ^
                    (static_cast<std::uint64_t>(kind) << 40) ^
                    (static_cast<std::uint64_t>(first) << 20) ^ static_cast<std::uint64_t>(second));
    return mixer.Next();
}

}  // namespace vdx::demo
