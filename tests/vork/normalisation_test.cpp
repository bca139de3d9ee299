// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vork/normalisation.h"
#include "vork/vanadium_tables.h"

namespace vdx {
namespace {

// Checks the vanadium normalisation and the filling of zero channels, both of which change a
// 3100-channel spectrum in place. The settings built here go to NormaliseToVanadium, and the tests
// compare its results with fixed numbers or with the formula recomputed from the same vanadium
// table. That formula is multiplier x peak x count / vanadium value, rounded to the nearest
// integer. Vanadium values are read at channel + shift + 10.
VorkSettings Normalising(VanadiumChoice choice, int multiplier, int shift) {
    VorkSettings settings;
    settings.normalizeSpectra = true;
    settings.vanadiumSpectrum = choice;
    settings.multiplier = multiplier;
    settings.vanadiumShift = shift;
    return settings;
}

TEST(Normalisation, ThePeakChannelKeepsItsCountTimesTheMultiplier) {
    struct Case {
        VanadiumChoice choice;
        int multiplier;
        std::size_t channel;
        std::int32_t raw, expected;
    } cases[] = {
        {VanadiumChoice::Vanadium2004Smoothed, 1, 563, 1234, 1234},
        {VanadiumChoice::Vanadium2004Smoothed, 1, 0, 4033, 890},  // 890.12469 + 0.5 -> 890
        {VanadiumChoice::Vanadium1999Smoothed, 2, 545, 10, 20},
        {VanadiumChoice::Vanadium1999Smoothed, 7, 545, 65535, 458745},
    };
    // At channels 563 and 545 the vanadium value equals the table's peak, so only the multiplier
    // acts: 65535 x 7 = 458745. Channel 0 shows a ratio other than 1.
    for (const auto& c : cases) {
        Spectrum spectrum(3100, 0);
        spectrum[c.channel] = c.raw;
        NormaliseToVanadium(spectrum, Normalising(c.choice, c.multiplier, 0));
        EXPECT_EQ(spectrum[c.channel], c.expected) << c.channel;
    }
}

TEST(Normalisation, RoundsHalvesUpAndShiftsTheVanadium) {
    const auto choice = VanadiumChoice::Vanadium2004Smoothed;
    const auto& vanadium = VanadiumSpectrumFor(choice);
    // The offset of 10 keeps the index in range at both extremes: channel 0 with shift -10 reads
    // entry 0, and channel 3099 with shift 10 reads entry 3119.
    for (int shift : {-10, -3, 0, 4, 10}) {
        Spectrum spectrum(3100);
        for (std::size_t i = 0; i < spectrum.size(); ++i) {
            spectrum[i] = static_cast<std::int32_t>((i * 37) % 30000);
        }
        // The untouched counts are needed for the expected values, since normalising overwrites
        // its input.
        Spectrum raw = spectrum;
        NormaliseToVanadium(spectrum, Normalising(choice, 3, shift));
        for (int i : {0, 1, 500, 3099}) {
            double x = 3.0 * vanadium.peak * raw[static_cast<std::size_t>(i)] /
                       vanadium.values[static_cast<std::size_t>(i + shift + 10)];
            EXPECT_EQ(spectrum[static_cast<std::size_t>(i)],
                      static_cast<std::int32_t>(std::floor(x + 0.5)))
                << "channel " << i << " shift " << shift;
        }
    }
    // A spectrum proportional to the vanadium comes out flat at the peak's height.
    Spectrum proportional(3100);
    for (std::size_t i = 0; i < proportional.size(); ++i) {
        proportional[i] = static_cast<std::int32_t>(vanadium.values[i + 10] * 4.0);
    }
    NormaliseToVanadium(proportional, Normalising(choice, 1, 0));
    for (std::size_t i = 0; i < proportional.size(); ++i) {
        // The proportional counts were truncated to integers: a relative error of 1 / count.
        double tolerance = vanadium.peak / vanadium.values[i + 10] + 1.0;
        EXPECT_NEAR(proportional[i], 4.0 * vanadium.peak, tolerance) << i;
    }
}

TEST(Normalisation, ClampsValuesBeyondThirtyTwoBits) {
    // With multiplier 100000 a full channel reaches 6553500000 x peak / vanadium, above 2147483647
    // wherever that ratio exceeds about 0.33. The empty channel 5 must stay 0.
    Spectrum spectrum(3100, 65535);
    spectrum[5] = 0;
    ClampTally tally =
        NormaliseToVanadium(spectrum, Normalising(VanadiumChoice::Vanadium2004Smoothed, 100000, 0));
    EXPECT_GT(tally.channels, 0);
    EXPECT_EQ(spectrum[5], 0);
    EXPECT_EQ(spectrum[static_cast<std::size_t>(tally.firstChannel)],
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(spectrum[2726], std::numeric_limits<std::int32_t>::max());
}

// The fill value is the minimum over the non-zero channels, here 3 and not the first one found, 7.
// Channels that already hold counts keep them.
TEST(Normalisation, ZeroChannelsTakeTheSmallestNonZeroValue) {
    Spectrum spectrum(3100, 0);
    spectrum[2] = 7;
    spectrum[3] = 3;
    spectrum[9] = 100000;
    FillZeroChannels(spectrum);
    EXPECT_EQ(spectrum[0], 3);
    EXPECT_EQ(spectrum[2], 7);
    EXPECT_EQ(spectrum[3099], 3);

    // Normalised values can all lie above 65535; the fill still takes the smallest of them.
    Spectrum large(3100, 0);
    large[10] = 90000;
    large[11] = 80000;
    FillZeroChannels(large);
    EXPECT_EQ(large[0], 80000);

    // Without a non-zero channel there is no value to fill with, and the spectrum stays as it is.
    Spectrum empty(3100, 0);
    FillZeroChannels(empty);
    EXPECT_EQ(empty, Spectrum(3100, 0));
}

}  // namespace
}  // namespace vdx
