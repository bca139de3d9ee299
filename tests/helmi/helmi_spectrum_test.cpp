// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/protocol.h"
#include "helmi/helmi_spectrum.h"
#include "helmi_fixtures.h"
#include "test_support.h"

namespace vdx {
namespace {

// Checks the arithmetic a spectrum goes through: bytes are decoded to signed 32-bit channels, the
// vanadium spectrum is made ready as divisor and yields its maximum M, and the data are then
// normalised and lifted in place. Values that leave the 32-bit range are clamped and tallied, and
// the tally becomes one protocol error. The two limits here are the values that clamping gives.
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();

TEST(HelmiSpectrum, DecodesSignedLittleEndianChannels) {
    // The four bytes of 0x12345678 all differ, so a wrong byte order would show, while -1 and
    // Min32 check the sign.
    const std::string bytes = test::HelmiBytes({1, -1, 0x12345678, Min32}, 4);
    Spectrum spectrum(4);
    DecodeHelmiSpectrum(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), spectrum);
    EXPECT_EQ(spectrum, (Spectrum{1, -1, 0x12345678, Min32}));
}

TEST(HelmiSpectrum, VanadiumZerosDivideAsOneAndTheMaximumStartsAtZero) {
    Spectrum vanadium = {0, 250, -3, 0};
    // Zeros are replaced in the spectrum itself so that the later division has no zero divisor; -3
    // stays as it is.
    EXPECT_EQ(PrepareHelmiVanadium(vanadium), 250);
    EXPECT_EQ(vanadium, (Spectrum{1, 250, -3, 1}));

    Spectrum negative = {-4, -1, -2};
    // The largest value is -1, but the search starts at 0 and nothing exceeds it.
    EXPECT_EQ(PrepareHelmiVanadium(negative), 0);
    // With M = 0 every normalised channel is 0.
    Spectrum data = {500, -7, 3};
    CorrectHelmiSpectrum(data, {&negative, 0, 10}, false);
    EXPECT_EQ(data, (Spectrum{0, 0, 0}));
}

// The expected value is floor(M x K x d / v + 0.5), so halves go up for negative results too: 7 /
// -2 = -3.5 gives -3.
TEST(HelmiSpectrum, NormalisationRoundsHalvesUp) {
    struct Case {
        std::int32_t m, k, d, v, expected;
    } cases[] = {
        {100, 10, 500, 250, 2000},
        {1, 1, 1, 3, 0},    // 0.833 floors to 0
        {1, 1, 1, 2, 1},    // 0.5 goes up
        {1, 1, 5, 2, 3},    // 2.5 gives 3
        {1, 1, -5, 2, -2},  // -2.5 gives -2
        {1, 1, -2, 3, -1},  // -0.667 gives -1
        {1, 1, 7, -2, -3},  // a negative vanadium value divides as it stands
        // M x K leaves 32 bits (2 x 10^14); the quotient does not.
        {2000000000, 100000, 3, 2000000000, 300000},
    };
    for (const auto& c : cases) {
        Spectrum vanadium = {c.v};
        Spectrum data = {c.d};
        // M is passed in directly instead of being taken from the vanadium, which lets a case pair
        // M = 1 with v = 3.
        ClampTally tally = CorrectHelmiSpectrum(data, {&vanadium, c.m, c.k}, false);
        EXPECT_EQ(data[0], c.expected) << c.m << " x " << c.k << " x " << c.d << " / " << c.v;
        EXPECT_EQ(tally.channels, 0);
    }
}

TEST(HelmiSpectrum, NegativeLiftBringsTheSmallestValueToZero) {
    Spectrum data = {-5, 0, 3};
    // Empty braces mean no vanadium, so the division is skipped and only the lift acts: the
    // minimum -5 adds 5 to each channel.
    CorrectHelmiSpectrum(data, {}, true);
    EXPECT_EQ(data, (Spectrum{0, 5, 8}));

    Spectrum nonNegative = {0, 2, 9};
    CorrectHelmiSpectrum(nonNegative, {}, true);
    EXPECT_EQ(nonNegative, (Spectrum{0, 2, 9}));

    Spectrum off = {-5, 0};
    CorrectHelmiSpectrum(off, {}, false);
    EXPECT_EQ(off, (Spectrum{-5, 0}));

    // The lift follows the division: 2 x -10 / 4 = -5 is the minimum that is lifted.
    Spectrum vanadium = {4, 4, 4};
    Spectrum normalised = {-10, 4, 0};
    CorrectHelmiSpectrum(normalised, {&vanadium, 2, 1}, true);
    EXPECT_EQ(normalised, (Spectrum{0, 7, 5}));
}

TEST(HelmiSpectrum, OutOfRangeValuesAreClampedAndCountedOncePerChannel) {
    // The division overflows upwards in channel 1 and downwards in channel 3; lifting by
    // 2^31 then overflows channels 0, 1 (again) and 2.
    Spectrum vanadium = {1, 1, 1, 1};
    Spectrum data = {0, 3, 1, -3};
    // The quotients are 0, 3 x 10^9, 10^9 and -3 x 10^9. Channel 3 is clamped to -2^31 and lifted
    // to exactly 0.
    ClampTally tally = CorrectHelmiSpectrum(data, {&vanadium, 1000000000, 1}, true);
    EXPECT_EQ(data, (Spectrum{Max32, Max32, Max32, 0}));
    EXPECT_EQ(tally.channels, 4);
    // Channel 0 overflows only in the lift, after channels 1 and 3 did in the division, so
    // firstChannel is the lowest channel and not the earliest overflow.
    EXPECT_EQ(tally.firstChannel, 0);

    Spectrum lifted = {Max32 - 1, -2, 7};
    tally = CorrectHelmiSpectrum(lifted, {}, true);
    // The lift by 2 takes Max32 - 1 one past the limit, so it is clamped.
    EXPECT_EQ(lifted, (Spectrum{Max32, 0, 9}));
    EXPECT_EQ(tally.channels, 1);
    EXPECT_EQ(tally.firstChannel, 0);

    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    // An empty tally must not count as an error.
    ReportHelmiClamping(run, {});
    EXPECT_EQ(run.errorCount, 0);
    // Three channels with the first at 12 make one error, not three.
    ReportHelmiClamping(run, {3, 12});
    EXPECT_EQ(run.errorCount, 1);
    EXPECT_EQ(test::ProtocolLines(protocol),
              (std::vector<std::string>{
                  "   !!!ERROR!!!",
                  "Intensity out of the 32-bit range at channel 12 (3 channels set to the "
                  "nearest 32-bit value)"}));
}

}  // namespace
}  // namespace vdx
