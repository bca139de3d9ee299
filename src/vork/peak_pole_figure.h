// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "vork/vork_settings.h"

// Intensity pole figures of a VORK sample: for each spectrum of the sample, the counts of a
// diffraction peak, chosen as a window of time of flight, above a linear background and
// brought to the sample position's monitor value. Plotted over the sample orientations (chi,
// phi) of the spectra, these show the texture of the peak's lattice planes long before a full
// refinement. A summed sample is a VORK sample like any other (its 'prepared' files).
//
// Time of flight: channel i (from 0) lies at (i + 1) x channel width, the convention that the
// bank line of the GSAS data files states (start = step = the channel width).

namespace vdx {

// A window of time of flight in microseconds, both ends included.
struct TofWindow {
    double from = 0;
    double to = 0;
};

// The channels of a window and of the background on either side of it.
struct PeakChannels {
    TofWindow window;
    int first = 0;             // first channel inside the window
    int last = 0;              // last channel inside the window
    int backgroundBefore = 0;  // channels taken below `first` (fewer at the spectrum's start)
    int backgroundAfter = 0;   // channels taken above `last`
};

// The channel widths of a background on each side, when a background is subtracted.
inline constexpr int DefaultBackgroundChannels = 5;
inline constexpr int MaxBackgroundChannels = 500;
inline constexpr IntegerRange BackgroundChannelRange{1, MaxBackgroundChannels};

// The time of flight of channel `channel` (from 0): (channel + 1) x `channelWidth`.
double ChannelTime(int channel, int channelWidth);

// The text that states the time-of-flight convention of the settings' channel width.
std::string TofConventionText(const CommonSettings& settings);

// The channels of `window` for the settings' channel layout with `background` channels on each
// side (0: no background). Returns an error text when the window is reversed, holds no channel
// or lies outside the spectrum.
struct PeakChannelsResult {
    std::optional<PeakChannels> channels;
    std::string error;
};
PeakChannelsResult ChannelsOfWindow(const TofWindow& window, const CommonSettings& settings,
                                    int background);

// "4200 to 4500 microseconds (channels 65 to 69)".
std::string WindowCaption(const PeakChannels& channels);

struct PeakValue {
    double intensity = 0;    // net counts in the window divided by the monitor value
    double uncertainty = 0;  // its standard uncertainty from counting statistics
};

struct PeakPolePoint {
    int detector = 0;  // 0..18, A..S
    int position = 0;  // 0..71
    double chi = 0;    // degrees, to 0.01 as the MAUD script lists them
    double phi = 0;
    std::string file;     // the spectrum file's name
    double monitor = 1;   // the value of the script's monitor column the counts are divided by
    std::string problem;  // why the point has no value ("missing", ...); empty when it has one
    std::vector<PeakValue> values;  // one per window, when the point has a value

    bool HasValue() const { return problem.empty(); }
};

struct PeakPoleFigure {
    std::string sample;  // the sample's name
    std::string folder;
    std::vector<PeakChannels> windows;
    std::string timeOfFlight;              // the convention, TofConventionText
    int backgroundChannels = 0;            // 0: no background subtracted
    std::vector<std::string> corrections;  // what was done to the counts, one line each
    std::vector<PeakPolePoint> points;     // the detector and position ranges, A00, A01, ...
};

// The corrections of `settings` with `background` channels of background on each side, as
// lines: the byte order, the vanadium normalisation, the monitor values, the background.
std::vector<std::string> PeakCorrectionLines(const VorkSettings& settings, int background);

// The intensity pole figure of the sample that `dataFile` (any one of its files) names, over
// the settings' detector and position ranges, for each of `windows` (already checked with
// ChannelsOfWindow). Each spectrum is read and corrected as the conversion does (byte order,
// vanadium normalisation, shift, zero fill); its counts in a window less the linear
// background through the mean of the channels on either side, divided by the position's
// monitor value as the MAUD script's monitor column gives it (the coefficient relative to the
// mean of the range, or the count itself when the counts are not normalised to their mean).
// A file that is missing, cannot be read or does not hold one spectrum's bytes gives a point
// without a value, and so does a monitor value that is not above 0. Reads files, writes
// nothing.
PeakPoleFigure VorkPeakPoleFigure(const std::string& dataFile, const CommonSettings& common,
                                  const VorkSettings& vork,
                                  const std::vector<PeakChannels>& windows);

// The mean intensity of window `window` over the points with a value, or 0 when none has one;
// the pole figure in multiples of it reads 1 for a random texture.
double MeanIntensity(const PeakPoleFigure& figure, std::size_t window);

// The intensity of every point of window `window` in multiples of the mean intensity (NaN for
// a point without a value): 1 is the pole density of a random texture.
std::vector<double> InMultiplesOfMean(const PeakPoleFigure& figure, std::size_t window);

// The colour scale of pole densities: from 0 to `top`, ticked every `step`. The top is the
// largest density rounded up to the step, at least 2, so that 1 (random) lies inside.
struct DensityScale {
    double top = 2;
    double step = 0.5;
};
DensityScale DensityScaleOf(const std::vector<double>& densities);

// How many points have no value.
std::size_t PointsWithoutValue(const PeakPoleFigure& figure);

}  // namespace vdx
