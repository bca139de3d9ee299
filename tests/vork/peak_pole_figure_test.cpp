// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "instruments/conversion_settings.h"
#include "test_support.h"
#include "vork/peak_pole_figure.h"
#include "vork/spectrum_file.h"
#include "vork/vanadium_tables.h"
#include "vork/vork_geometry.h"

// Intensity pole figures of a peak: a sample with a planted texture (a peak whose height is a
// known function of detector and position on a flat background) must come out as that
// function, and the channels of a window must follow the time-of-flight convention of the
// GSAS files.

namespace vdx {
namespace {

using test::TempFolder;

// Tests the path from a time window to a pole figure on spectra with a known answer. PlantedHeight
// defines the texture, PlantedCounts puts it on a flat background, and WriteBytes stores one file
// per detector and position in a temporary folder. Window turns times into channels,
// VorkPeakPoleFigure reads the files back, and the expected intensities are computed from
// PlantedHeight again. The constants here therefore feed both the input and the expectations.
// Points are ordered by detector, then position, with 72 positions to a detector in a full sample.
constexpr int PeakFirst = 98;  // the planted peak fills channels 98..102
constexpr int PeakWidth = 5;
constexpr int Background = 50;

// The counts per channel of the planted peak: the texture the pole figure must reproduce.
int PlantedHeight(int detector, int position) {
    // Heights run from 10 to 10 + 54 + 22 = 86 and repeat every 12 positions. Detector and
    // position have different weights, so exchanging the two would show up in the results.
    return 10 + 3 * detector + 2 * (position % 12);
}

// Counts of a flat background with the planted peak, each multiplied by `scale`.
std::vector<std::uint16_t> PlantedCounts(int detector, int position, int scale = 1) {
    // The scaled counts must fit 16 bits. The tallest channel holds 136 x scale, which allows a
    // scale of up to 481.
    std::vector<std::uint16_t> counts(3100, static_cast<std::uint16_t>(Background * scale));
    for (int i = PeakFirst; i < PeakFirst + PeakWidth; ++i) {
        counts[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>((Background + PlantedHeight(detector, position)) * scale);
    }
    return counts;
}

void WritePlantedSample(const TempFolder& folder, bool prepared = false, int scale = 1) {
    for (int d = 0; d < VorkDetectorCount; ++d) {
        for (int p = 0; p < PositionCount; ++p) {
            test::WriteBytes(folder / VorkSpectrumFileName("steel", d, p),
                             test::VorkBytes(PlantedCounts(d, p, scale), prepared));
        }
    }
}

// A refused window fails the test with its error text, but the default PeakChannels returned lets
// the remaining checks run.
PeakChannels Window(double from, double to, const ConversionSettings& settings,
                    int background = DefaultBackgroundChannels) {
    const PeakChannelsResult result = ChannelsOfWindow({from, to}, settings, background);
    EXPECT_TRUE(result.channels) << result.error;
    return result.channels.value_or(PeakChannels{});
}

// The planted peak lies at (98 + 1) x 64 to (102 + 1) x 64 microseconds.
constexpr double PeakFrom = 99 * 64;
constexpr double PeakTo = 103 * 64;

TEST(PeakWindow, TakesTheChannelsWhoseTimeOfFlightLiesInside) {
    const ConversionSettings settings;
    struct Case {
        double from, to;
        int first, last, before, after;
    } cases[] = {
        {PeakFrom, PeakTo, 98, 102, 5, 5},
        {6300, 6600, 98, 102, 5, 5},         // the ends between channels
        {64, 64, 0, 0, 0, 5},                // channel 0 is at 64, not at 0
        {64, 200, 0, 2, 0, 5},               // no room before the spectrum's start
        {198300, 250000, 3098, 3099, 5, 0},  // clipped to the last channel, at 3100 x 64
    };
    // Channel i lies at (i + 1) x 64 and both ends of a window are inclusive. For 6300 to 6600 the
    // first channel inside is 98 at 6336 and the last is 102 at 6592. Background channels beyond
    // either end of the spectrum are dropped, not moved to the other side.
    for (const Case& c : cases) {
        const PeakChannels w = Window(c.from, c.to, settings);
        EXPECT_EQ(w.first, c.first) << c.from;
        EXPECT_EQ(w.last, c.last) << c.from;
        EXPECT_EQ(w.backgroundBefore, c.before) << c.from;
        EXPECT_EQ(w.backgroundAfter, c.after) << c.from;
    }
    // The caption repeats the times that were asked for, not those of the channels found.
    EXPECT_EQ(WindowCaption(Window(6300, 6600, settings)),
              "6300 to 6600 microseconds (channels 98 to 102)");
    EXPECT_EQ(Window(PeakFrom, PeakTo, settings, 0).backgroundBefore, 0);
    EXPECT_EQ(ChannelTime(0, 64), 64.0);
    EXPECT_EQ(ChannelTime(3099, 64), 198400.0);
}

TEST(PeakWindow, RefusesWindowsWithoutChannels) {
    const ConversionSettings settings;
    struct Case {
        double from, to;
        const char* error;
    } cases[] = {
        {500, 400, "the window 500:400 does not run from a smaller to a larger time"},
        {0, 63, "the window 0:63 lies outside the spectrum (64 to 198400 microseconds)"},
        {198401, 200000,
         "the window 198401:200000 lies outside the spectrum (64 to 198400 microseconds)"},
        {6401, 6460, "the window 6401:6460 holds no channel (channels lie 64 microseconds apart)"},
        {NAN, 10, "the window nan:10 does not run from a smaller to a larger time"},
    };
    // The window 6401:6460 falls between the channels at 6400 and 6464, so it is in order and
    // inside the spectrum yet still empty. NaN compares false with everything, so it has to end up
    // among the windows that do not run upwards.
    for (const Case& c : cases) {
        const PeakChannelsResult result = ChannelsOfWindow({c.from, c.to}, settings, 5);
        EXPECT_FALSE(result.channels) << c.error;
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(PeakPoleFigure, ReproducesAPlantedTexture) {
    TempFolder folder;
    WritePlantedSample(folder);
    const ConversionSettings settings;
    // Naming one file of the sample is enough to have all 1368 read. The same peak is given twice,
    // so values[0] is the intensity less the background and values[1] the plain sum.
    const PeakPoleFigure figure = VorkPeakPoleFigure(
        (folder / "steel.A00").string(), settings, settings.vork,
        {Window(PeakFrom, PeakTo, settings), Window(PeakFrom, PeakTo, settings, 0)});
    ASSERT_EQ(figure.points.size(), 1368u);
    EXPECT_EQ(figure.sample, "steel");
    EXPECT_EQ(PointsWithoutValue(figure), 0u);
    for (const PeakPolePoint& point : figure.points) {
        const ChiPhi angles = VorkChiPhi(point.detector, point.position);
        EXPECT_NEAR(point.chi, angles.chi, 0.005);
        EXPECT_NEAR(point.phi, angles.phi, 0.005);
        ASSERT_EQ(point.values.size(), 2u);
        // For detector 0 at position 0 this is 5 x 10 = 50, and the sum with the background left
        // in is 50 + 250 = 300.
        const double peak = PeakWidth * PlantedHeight(point.detector, point.position);
        // The flat background goes with the linear background, and stays without it.
        EXPECT_NEAR(point.values[0].intensity, peak, 1e-9) << point.file;
        EXPECT_NEAR(point.values[1].intensity, peak + PeakWidth * Background, 1e-9);
        // Counting statistics: the window's counts, and the background's means of 5
        // channels on each side, half of each at the window's centre.
        const double windowCounts = peak + PeakWidth * Background;
        // A mean of 5 channels with 50 counts has variance 50 / 5 = 10. Half of each side's mean
        // gives 0.25 x 2 x 10 = 5, and scaling to 5 window channels multiplies that by 25, giving
        // 125. With 300 counts in the window the uncertainty is sqrt(425), about 20.6.
        const double backgroundVariance = PeakWidth * PeakWidth * 0.25 * 2 * (Background / 5.0);
        EXPECT_NEAR(point.values[0].uncertainty, std::sqrt(windowCounts + backgroundVariance),
                    1e-9);
        EXPECT_NEAR(point.values[1].uncertainty, std::sqrt(windowCounts), 1e-9);
    }
    // Index 73 is 1 x 72 + 1: detector B, position 1.
    EXPECT_EQ(figure.points[73].file, "steel.B01");
    EXPECT_EQ(
        figure.corrections,
        (std::vector<std::string>{
            "read as VORK original spectra (big-endian)", "not normalized by a vanadium spectrum",
            "no monitor counts read: every monitor value is 1",
            "less a linear background through the mean of 5 channels on each side of the "
            "window"}));
}

TEST(PeakPoleFigure, DividesByTheMonitorColumnOfTheScript) {
    TempFolder folder;
    ConversionSettings settings;
    settings.vork.monitorsRead = true;
    // One detector and positions 10 to 13 limit the figure to four points, so points[0] is
    // position 10.
    settings.vork.firstDetector = settings.vork.lastDetector = "C";
    settings.vork.firstPosition = 10;
    settings.vork.lastPosition = 13;
    // Positions measured twice as long carry twice the counts.
    for (int p = 10; p <= 13; ++p) {
        // Even positions get monitor 1000 and counts x 1, odd ones 2000 and counts x 2. The
        // division must cancel the difference.
        const int monitor = p % 2 == 0 ? 1000 : 2000;
        settings.vork.monitorCounts.counts[static_cast<std::size_t>(p)] = monitor;
        test::WriteBytes(folder / VorkSpectrumFileName("steel", 2, p),
                         test::VorkBytes(PlantedCounts(2, p, monitor / 1000)));
    }
    const std::vector<PeakChannels> windows{Window(PeakFrom, PeakTo, settings)};
    PeakPoleFigure figure =
        VorkPeakPoleFigure((folder / "steel.C10").string(), settings, settings.vork, windows);
    ASSERT_EQ(figure.points.size(), 4u);
    // At position 11 the peak is 2 x 5 x 38 = 380 counts and the coefficient 2000 / 1500, giving
    // 285. That equals 1.5 x 190, the same factor the even positions get.
    for (const PeakPolePoint& point : figure.points) {
        // Coefficients relative to the mean count of 1500.
        EXPECT_NEAR(point.values[0].intensity, 1.5 * PeakWidth * PlantedHeight(2, point.position),
                    1e-4)
            << point.file;
    }
    EXPECT_EQ(figure.corrections[2],
              "divided by the monitor counts relative to their mean over positions 10 to 13");

    // Without the mean the divisor is the monitor value itself: position 11 gives 380 / 2000 =
    // 0.19.
    settings.vork.normalizeMonitorsToMean = false;
    figure = VorkPeakPoleFigure((folder / "steel.C10").string(), settings, settings.vork, windows);
    EXPECT_NEAR(figure.points[1].values[0].intensity, PeakWidth * PlantedHeight(2, 11) / 1000.0,
                1e-12);
    // A zero monitor cannot be divided by, so position 12, at index 2, reports a problem while the
    // other three points keep their values.
    settings.vork.monitorCounts.counts[12] = 0;
    figure = VorkPeakPoleFigure((folder / "steel.C10").string(), settings, settings.vork, windows);
    EXPECT_EQ(figure.points[2].problem, "monitor value 0");
    EXPECT_EQ(PointsWithoutValue(figure), 1u);
}

TEST(PeakPoleFigure, CorrectsAsTheConversionDoes) {
    // A 'prepared' sample whose counts follow the 2004 vanadium spectrum: normalised, the
    // background is flat and the planted peak stands on it.
    TempFolder folder;
    ConversionSettings settings;
    settings.vork.preparedSpectra = true;
    settings.vork.normalizeSpectra = true;
    // Detectors A and B with positions 0 to 3 make the eight points expected below.
    settings.vork.lastDetector = "B";
    settings.vork.lastPosition = 3;
    const double peakValue = VanadiumSpectrumFor(settings.vork.vanadiumSpectrum).peak;
    for (int d = 0; d < 2; ++d) {
        for (int p = 0; p <= 3; ++p) {
            // The tenfold scale makes rounding to whole counts small against the signal: the
            // background is 500 and the peak adds at least 100 per channel.
            std::vector<std::uint16_t> counts = PlantedCounts(d, p, 10);
            for (std::size_t i = 0; i < counts.size(); ++i) {
                // Multiplying by vanadium / peak is the inverse of the normalisation, which
                // multiplies by peak / vanadium. The shift of 0 must match the one in the
                // settings, or the two would not cancel.
                counts[i] = static_cast<std::uint16_t>(std::lround(
                    counts[i] * VanadiumAt(settings.vork.vanadiumSpectrum, static_cast<int>(i), 0) /
                    peakValue));
            }
            test::WriteBytes(folder / VorkSpectrumFileName("steel", d, p),
                             test::VorkBytes(counts, true));
        }
    }
    const PeakPoleFigure figure =
        VorkPeakPoleFigure((folder / "steel.A00").string(), settings, settings.vork,
                           {Window(PeakFrom, PeakTo, settings)});
    ASSERT_EQ(figure.points.size(), 8u);
    for (const PeakPolePoint& point : figure.points) {
        // Only the rounding of the planted counts and of the normalisation remains.
        EXPECT_NEAR(point.values[0].intensity,
                    10.0 * PeakWidth * PlantedHeight(point.detector, point.position), 6.0)
            << point.file;
    }
    EXPECT_EQ(figure.corrections[0], "read as VORK 'prepared' spectra (little-endian)");
    EXPECT_EQ(figure.corrections[1], "normalized by Vanadium 2004 smoothed, multiplier 1, shift 0");
}

TEST(PeakPoleFigure, NamesThePointsWithoutValue) {
    TempFolder folder;
    WritePlantedSample(folder);
    // Three files are disturbed, but two points lose their value: the deleted file and the 5-byte
    // one. The renamed file still has to be found.
    std::filesystem::remove(folder / "steel.D07");
    test::WriteBytes(folder / "steel.E08", "short");
    std::filesystem::rename(folder / "steel.F09", folder / "steel.f09");  // found ignoring case
    const ConversionSettings settings;
    const PeakPoleFigure figure =
        VorkPeakPoleFigure((folder / "steel.A00").string(), settings, settings.vork,
                           {Window(PeakFrom, PeakTo, settings)});
    EXPECT_EQ(PointsWithoutValue(figure), 2u);
    EXPECT_EQ(figure.points[3 * 72 + 7].problem, "missing");
    EXPECT_TRUE(figure.points[3 * 72 + 7].values.empty());
    // The expected size is 3100 channels of 2 bytes each.
    EXPECT_EQ(figure.points[4 * 72 + 8].problem, "holds 5 bytes, not 6200");
    EXPECT_TRUE(figure.points[5 * 72 + 9].HasValue());
    EXPECT_NEAR(
        MeanIntensity(figure, 0),
        [&] {
            // Points without a value are left out of both the sum and the divisor, 1368 - 2 =
            // 1366. Counting them as zero would lower the mean.
            double sum = 0;
            for (const PeakPolePoint& p : figure.points) {
                if (p.HasValue()) sum += PeakWidth * PlantedHeight(p.detector, p.position);
            }
            return sum / 1366.0;
        }(),
        1e-9);
}

TEST(PeakPoleFigure, DensitiesAreMultiplesOfTheMean) {
    PeakPoleFigure figure;
    // The figure is built by hand and needs one window, since the densities are asked for window
    // 0.
    figure.windows.resize(1);
    for (double intensity : {10.0, 30.0, 20.0}) {
        figure.points.emplace_back().values.push_back({intensity, 1});
    }
    figure.points.emplace_back().problem = "missing";
    // The mean of the three measured points is 20, so 10 becomes 0.5 and 30 becomes 1.5. The
    // missing point keeps its place as NaN, so that densities and points share their indices.
    const std::vector<double> densities = InMultiplesOfMean(figure, 0);
    ASSERT_EQ(densities.size(), 4u);
    EXPECT_EQ(densities[0], 0.5);
    EXPECT_EQ(densities[1], 1.5);
    EXPECT_TRUE(std::isnan(densities[3]));
    struct Case {
        std::vector<double> densities;
        double top, step;
    } cases[] = {
        {{0.5, 1.5, NAN}, 2, 0.5},
        {{0.2, 2.7}, 3, 0.5},
        {{4.2}, 5, 1},
        {{13}, 14, 2},
    };
    // In these cases the step grows with the largest density, from 0.5 up to 2, and the top is a
    // multiple of the step above that density: 4.2 gives 5 and 13 gives 14. A maximum of 1.5 gives
    // 2 although 1.5 is itself a multiple of 0.5. NaN entries must not affect the maximum.
    for (const Case& c : cases) {
        const DensityScale scale = DensityScaleOf(c.densities);
        EXPECT_EQ(scale.top, c.top);
        EXPECT_EQ(scale.step, c.step);
    }
}

}  // namespace
}  // namespace vdx
