// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/channel_sums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sum_fixtures.h"
#include "test_support.h"

namespace vdx {
namespace {

// One sample's spectrum in a sum: its counts and the factors the summation gives it.
struct Taken {
    std::vector<std::uint16_t> counts;
    double m0, ms, cA, cd;
};

// The values as plainly as the summation states them: in sample order, ((m0 x v) x cA) /
// (ms x cd) added to a sum from 0, the sum times the scale, then SummedChannelValue.
std::vector<std::int16_t> PlainValues(const std::vector<Taken>& spectra, double scale) {
    std::vector<std::int16_t> values(SumChannelCount);
    for (std::size_t c = 0; c < values.size(); ++c) {
        double sum = 0.0;
        for (const Taken& t : spectra) sum += ((t.m0 * t.counts[c]) * t.cA) / (t.ms * t.cd);
        sum *= scale;
        values[c] = SummedChannelValue(sum);
    }
    return values;
}

std::vector<std::int16_t> SummedValues(const std::vector<Taken>& spectra, double scale) {
    ChannelSums sums;
    ByteOrderTally tally;
    for (const Taken& t : spectra) {
        const std::string bytes = test::VorkBytes(t.counts);
        sums.Add({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                 SumFileKind::Original, t.m0, t.ms, t.cA, t.cd, tally);
    }
    std::vector<std::uint8_t> bytes(SumFileBytes);
    sums.Put(scale, bytes);
    std::vector<std::int16_t> values(SumChannelCount);
    for (std::size_t c = 0; c < values.size(); ++c) {
        values[c] = static_cast<std::int16_t>(bytes[2 * c] | (bytes[2 * c + 1] << 8));
    }
    return values;
}

std::vector<std::uint16_t> Counts(std::mt19937& random, std::uint16_t highest) {
    std::uniform_int_distribution<int> count(0, highest);
    std::vector<std::uint16_t> counts(SumChannelCount);
    for (std::uint16_t& value : counts) value = static_cast<std::uint16_t>(count(random));
    return counts;
}

TEST(ChannelSums, WritesTheValuesOfTheDivisionsWhateverTheFactors) {
    // Real monitor counts and coefficients, and small whole divisors whose quotients are often
    // exactly a half: there a product by the divisor's reciprocal can fall one unit short.
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> monitor(1, 2'000'000);
    std::uniform_int_distribution<int> smallDivisor(2, 400);
    std::uniform_real_distribution<double> coefficient(0.3, 3.0);
    const double scales[] = {1.0, 1.5, 2.0, 3.0};
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<Taken> spectra;
        const int count = 1 + trial % 3;
        for (int i = 0; i < count; ++i) {
            if (trial % 2 == 0) {
                spectra.push_back({Counts(random, 65535), static_cast<double>(monitor(random)),
                                   static_cast<double>(monitor(random)), coefficient(random),
                                   coefficient(random)});
            } else {
                spectra.push_back({Counts(random, 3000), 1.0,
                                   static_cast<double>(smallDivisor(random)), 1.0, 1.0});
            }
        }
        const double scale = scales[trial % 4];
        ASSERT_EQ(SummedValues(spectra, scale), PlainValues(spectra, scale)) << "trial " << trial;
    }

    // Factors no measurement gives, which the divisions take as they come.
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double m0, ms, cA, cd;
    } odd[] = {
        {-4, 2, 1, 1},     {2, -3, 1, 1},     {1, 1, -0.5, 1},  {1, 1, 1e300, 1e-300},
        {1, 1, 1e-320, 1}, {1, 1, 1, 1e-320}, {1, 1, 1, 1e308}, {1, 1, infinity, 1},
        {1, 1, nan, 1},    {1, 7, 1, 0.0},
    };
    for (const Case& c : odd) {
        const std::vector<Taken> spectra = {{Counts(random, 65535), c.m0, c.ms, c.cA, c.cd},
                                            {Counts(random, 65535), 3, 7, 1, 1}};
        EXPECT_EQ(SummedValues(spectra, 1.5), PlainValues(spectra, 1.5))
            << c.m0 << " " << c.ms << " " << c.cA << " " << c.cd;
    }
}

TEST(ChannelSums, ASumOfExactlyAHalfGoesUp) {
    // 147 / 98 is 1.5, yet 147 times the nearest double to 1 / 98 lies just below it; three
    // halves of 49 / 98 sum to 1.5 too.
    std::vector<std::uint16_t> counts(SumChannelCount, 0);
    counts[0] = 147;
    counts[1] = 49;
    counts[2] = 1127;
    std::vector<std::int16_t> values = SummedValues({{counts, 1, 98, 1, 1}}, 1.0);
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 1);  // 0.5
    values = SummedValues({{counts, 1, 322, 1, 1}}, 1.0);
    EXPECT_EQ(values[2], 4);  // 3.5
    values =
        SummedValues({{counts, 1, 98, 1, 1}, {counts, 1, 98, 1, 1}, {counts, 1, 98, 1, 1}}, 1.0);
    EXPECT_EQ(values[1], 2);  // 1.5
}

}  // namespace
}  // namespace vdx
