// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/peak_pole_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/work_parts.h"
#include "vork/byte_order_hint.h"
#include "vork/normalisation.h"
#include "vork/spectrum_file.h"
#include "vork/vanadium_tables.h"
#include "vork/vork_conversion.h"
#include "vork/vork_geometry.h"

namespace vdx {

namespace {

// Measures diffraction peaks over a sample's detectors and positions and relates them to their
// mean. ChannelsOfWindow first turns a time window into channel ranges. VorkPeakPoleFigure then
// lays out the list of points and lets threads, each with its own PeakReader, fill them in. For a
// point, Measure reads, decodes and corrects the spectrum, and NetCounts takes off the background
// while carrying the variance along. A point that cannot be measured keeps a problem text instead
// of values; the mean leaves it out and the density list holds NaN in its place.
std::string TimeText(double microseconds) {
    std::string text;
    // Whole microseconds as integers, anything finer with the digits it needs.
    if (microseconds == std::floor(microseconds) && std::fabs(microseconds) < 1e15) {
        AppendInteger(text, static_cast<std::int64_t>(microseconds));
    } else {
        AppendFixed(text, microseconds, 3);
    }
    return text;
}

// The value of the script's monitor column at each position of the range, as the multiple-file
// conversion writes it: coefficients relative to the mean of the range (all 1 when the counts
// sum to 0), or the counts themselves.
std::vector<double> MonitorValues(const VorkSettings& settings) {
    // Indexed by absolute position, not by offset into the range; entries outside first..last stay
    // at 1.
    std::vector<double> values(PositionCount, 1.0);
    const int first = settings.firstPosition;
    const int last = settings.lastPosition;
    if (settings.normalizeMonitorsToMean) {
        const std::vector<float> coefficients =
            MonitorCoefficients(settings.monitorCounts, first, last);
        for (std::size_t k = 0; k < coefficients.size(); ++k) {
            // The coefficients count from the start of the range, so they are moved up by `first`:
            // with first = 10, coefficients[0] belongs to position 10.
            values[static_cast<std::size_t>(first) + k] = static_cast<double>(coefficients[k]);
        }
    } else {
        for (int p = first; p <= last; ++p) {
            values[static_cast<std::size_t>(p)] =
                settings.monitorCounts.counts[static_cast<std::size_t>(p)];
        }
    }
    return values;
}

// The factor by which the correction multiplies a raw count at each channel: the variance of a
// corrected count c is then factor x c (a Poisson count times a constant).
std::vector<double> CorrectionFactors(const CommonSettings& common, const VorkSettings& settings) {
    std::vector<double> factors(static_cast<std::size_t>(common.channelCount), 1.0);
    if (!settings.normalizeSpectra) return factors;
    // Rounding, clamping and zero filling are left out of the factor. With multiplier 2, peak 100
    // and a vanadium value of 50 the factor is 4: a raw count of 9 becomes 36, and its variance 4
    // x 36 = 144 equals 4 squared times the raw variance 9.
    const double scale = static_cast<double>(settings.multiplier) *
                         VanadiumSpectrumFor(settings.vanadiumSpectrum).peak;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        // The shift has to be the one the correction uses, or the factor would belong to another
        // channel than the corrected count it is multiplied with.
        factors[i] = scale / VanadiumAt(settings.vanadiumSpectrum, static_cast<int>(i),
                                        settings.vanadiumShift);
    }
    return factors;
}

// A sum of counts together with its variance, so that both go through the same channel ranges and
// scalings.
struct ChannelSum {
    double sum = 0;
    double variance = 0;
};

// Adds up `count` channels starting at `first`. Neither index is checked, so the range must lie
// inside both the spectrum and the factors; a count of 0 gives zero for both sums. Variances
// simply add because the channels are counted independently of one another.
ChannelSum SumChannels(const Spectrum& spectrum, const std::vector<double>& factors, int first,
                       int count) {
    ChannelSum total;
    for (int i = first; i < first + count; ++i) {
        const auto value = static_cast<double>(spectrum[static_cast<std::size_t>(i)]);
        total.sum += value;
        // A negative value still enters the sum but adds no variance, which cannot be negative.
        total.variance += factors[static_cast<std::size_t>(i)] * std::max(value, 0.0);
    }
    return total;
}

// The counts of the window less the linear background through the means of the channels on
// either side, taken at their centres; with one side only, that side's mean is the background.
ChannelSum NetCounts(const Spectrum& spectrum, const std::vector<double>& factors,
                     const PeakChannels& w) {
    const int width = w.last - w.first + 1;
    ChannelSum net = SumChannels(spectrum, factors, w.first, width);
    const int before = w.backgroundBefore;
    const int after = w.backgroundAfter;
    if (before == 0 && after == 0) return net;
    // These weights hold when only one side has channels: that side counts in full and the other
    // not at all.
    double weightBefore = before > 0 ? 1.0 : 0.0;
    double weightAfter = after > 0 ? 1.0 : 0.0;
    if (before > 0 && after > 0) {
        // The centres need not be symmetric. For window channels 65 to 69 with 5 channels on each
        // side they are 62 and 72 around 67, so both weights are 0.5. For channels 2 to 6 with 2
        // before and 5 after they are 0.5 and 9 around 4, so the side after weighs 3.5 / 8.5 =
        // 0.41 and the nearer side 0.59.
        const double centreBefore = w.first - (before + 1) / 2.0;
        const double centreAfter = w.last + (after + 1) / 2.0;
        // A straight line summed over the window equals its value at the window's centre times the
        // width, so interpolating at this single place is enough.
        const double centre = (w.first + w.last) / 2.0;
        weightAfter = (centre - centreBefore) / (centreAfter - centreBefore);
        weightBefore = 1.0 - weightAfter;
    }
    double background = 0;
    double variance = 0;
    auto addSide = [&](int first, int count, double weight) {
        // An empty side has no mean; without this return the scale below would divide by zero.
        if (count == 0) return;
        const ChannelSum side = SumChannels(spectrum, factors, first, count);
        const double scale = weight * width / count;  // the side's mean, over the window
        background += scale * side.sum;
        // A constant factor enters the variance squared. With weight 0.5, width 5 and 5 channels
        // the scale is 0.5: a side sum of 40 adds 20 to the background, and a quarter of the
        // side's variance is added.
        variance += scale * scale * side.variance;
    };
    addSide(w.first - before, before, weightBefore);
    addSide(w.last + 1, after, weightAfter);
    net.sum -= background;
    // The variances add although the background is subtracted, since the window and its sides
    // share no channel.
    net.variance += variance;
    return net;
}

// Reads and corrects the spectra of the points; one per thread.
struct PeakReader {
    // These three are references to data that the threads share and only read; the caller must
    // keep them alive as long as the reader.
    const VorkSettings& settings;
    const std::vector<PeakChannels>& windows;
    const std::vector<double>& factors;
    // Overwritten by each spectrum that is read, which is why two threads must not use the same
    // reader.
    VorkSpectrumBuffers buffers;
    InputFinder finder;

    PeakReader(const CommonSettings& common, const VorkSettings& chosen,
               const std::vector<PeakChannels>& chosenWindows,
               const std::vector<double>& channelFactors)
        : settings(chosen), windows(chosenWindows), factors(channelFactors), buffers(common) {}

    // Expects the point's file name and monitor value to be set already. It either sets `problem`
    // and leaves `values` empty, or appends one value per window in the order of `windows`. The
    // file is checked before the monitor, so a missing file is reported as missing even if its
    // monitor value is unusable too.
    void Measure(std::string_view folder, PeakPolePoint& point) {
        const PrefixRead read =
            finder.ReadPrefix(folder, point.file, buffers.bytes, FileOrigin::FoundByName);
        if (!read.opened) {
            point.problem = "missing";
            return;
        }
        if (!read.sizeMatches) {
            point.problem = "holds " + IntegerText(static_cast<std::int64_t>(read.size)) +
                            " bytes, not " +
                            IntegerText(static_cast<std::int64_t>(buffers.bytes.size()));
            return;
        }
        // Written as a negated comparison so that NaN is caught as well, which `monitor <= 0`
        // would let through. The divisions below rely on it.
        if (!(point.monitor > 0)) {
            point.problem = "monitor value " + FormatGeneral(point.monitor, '.');
            return;
        }
        // Decoding has to come first, because the correction changes the decoded counts in place.
        Spectrum& spectrum = buffers.spectrum;
        (void)DecodeVorkSpectrum(buffers.bytes, ByteOrderOf(settings), spectrum);
        // The one correction the conversion, the inspection and the plots apply.
        if (settings.normalizeSpectra) (void)CorrectVorkSpectrum(spectrum, settings);
        for (const PeakChannels& window : windows) {
            const ChannelSum net = NetCounts(spectrum, factors, window);
            // The monitor value is treated as an exact constant that scales intensity and
            // uncertainty alike. Net counts of 900 with variance 1600 and monitor value 2 give 450
            // with an uncertainty of 40 / 2 = 20.
            point.values.push_back(
                {net.sum / point.monitor, std::sqrt(std::max(net.variance, 0.0)) / point.monitor});
        }
    }
};

}  // namespace

double ChannelTime(int channel, int channelWidth) {
    // The channel becomes a double before the arithmetic, so the product cannot overflow an int.
    return (static_cast<double>(channel) + 1.0) * channelWidth;
}

std::string TofConventionText(const CommonSettings& settings) {
    return "time of flight of channel i (from 0) = (i + 1) x " +
           IntegerText(settings.channelWidth) +
           " microseconds, as the bank line of the GSAS data files states";
}

// Exactly one member of the result is filled: `channels` stays empty on each path that sets an
// error.
PeakChannelsResult ChannelsOfWindow(const TofWindow& window, const CommonSettings& settings,
                                    int background) {
    PeakChannelsResult result;
    const int channels = settings.channelCount;
    const double width = settings.channelWidth;
    const std::string range = TimeText(window.from) + ":" + TimeText(window.to);
    // The finiteness tests are needed beside the comparison, as a comparison with NaN is false and
    // would let it pass. A window whose ends are equal is accepted.
    if (!std::isfinite(window.from) || !std::isfinite(window.to) || window.to < window.from) {
        result.error = "the window " + range + " does not run from a smaller to a larger time";
        return result;
    }
    const double lastTime = ChannelTime(channels - 1, settings.channelWidth);
    // The first channel lies at one channel width, not at 0, so a window that ends before that
    // holds nothing.
    if (window.to < width || window.from > lastTime) {
        result.error = "the window " + range + " lies outside the spectrum (" + TimeText(width) +
                       " to " + TimeText(lastTime) + " microseconds)";
        return result;
    }
    // Channel i lies at (i + 1) x width: the first at or after `from`, the last at or before `to`.
    const int first = std::max(0, static_cast<int>(std::ceil(window.from / width)) - 1);
    // With a width of 64, the window 4200 to 4500 gives ceil(65.6) - 1 = 65 and floor(70.3) - 1 =
    // 69. A window that reaches past an end of the spectrum is cut to the channels there are.
    const int last = std::min(channels - 1, static_cast<int>(std::floor(window.to / width)) - 1);
    // A narrow window can fall between two channels: 4230 to 4280 at width 64 gives first 66 and
    // last 65.
    if (last < first) {
        result.error = "the window " + range + " holds no channel (channels lie " +
                       TimeText(width) + " microseconds apart)";
        return result;
    }
    PeakChannels& found = result.channels.emplace();
    found.window = window;
    found.first = first;
    found.last = last;
    // The background is shortened at the ends of the spectrum: with 5 channels asked for and first
    // = 2, only 2 are taken before the window. NetCounts depends on this to stay inside the
    // spectrum.
    found.backgroundBefore = std::min(background, first);
    found.backgroundAfter = std::min(background, channels - 1 - last);
    return result;
}

std::string WindowCaption(const PeakChannels& channels) {
    // The times are the ones asked for, while the channels are those really used, after any cut at
    // the spectrum's ends.
    return TimeText(channels.window.from) + " to " + TimeText(channels.window.to) +
           " microseconds (channels " + IntegerText(channels.first) + " to " +
           IntegerText(channels.last) + ")";
}

std::vector<std::string> PeakCorrectionLines(const VorkSettings& settings, int background) {
    std::vector<std::string> lines;
    lines.push_back("read as " + std::string(VorkSpectraCaption(ByteOrderOf(settings))));
    if (settings.normalizeSpectra) {
        std::string line = "normalized by " + std::string(CaptionOf(settings.vanadiumSpectrum)) +
                           ", multiplier " + IntegerText(settings.multiplier) + ", shift " +
                           IntegerText(settings.vanadiumShift);
        // Mentioned only under normalisation because Measure fills zeroes through
        // CorrectVorkSpectrum, which it calls only when spectra are normalised.
        if (settings.fixZeroes) line += ", zero channels filled";
        lines.push_back(std::move(line));
    } else {
        lines.push_back("not normalized by a vanadium spectrum");
    }
    const std::string positions =
        TwoDigits(settings.firstPosition) + " to " + TwoDigits(settings.lastPosition);
    if (!settings.monitorsRead) {
        lines.push_back("no monitor counts read: every monitor value is 1");
    } else if (settings.normalizeMonitorsToMean) {
        lines.push_back("divided by the monitor counts relative to their mean over positions " +
                        positions);
    } else {
        lines.push_back("divided by the monitor counts");
    }
    if (background > 0) {
        lines.push_back("less a linear background through the mean of " +
                        CountedText(background, "channel", "channels") +
                        " on each side of the window");
    } else {
        lines.push_back("no background subtracted");
    }
    return lines;
}

PeakPoleFigure VorkPeakPoleFigure(const std::string& dataFile, const CommonSettings& common,
                                  const VorkSettings& settings,
                                  const std::vector<PeakChannels>& windows) {
    PeakPoleFigure figure;
    figure.sample = BaseNameOf(dataFile);
    figure.folder = FolderOf(dataFile);
    figure.windows = windows;
    figure.timeOfFlight = TofConventionText(common);
    for (const PeakChannels& w : windows) {
        // The largest number used on either side of any window, so a window cut short at one end
        // does not lower the stated figure: 2 before and 5 after count as 5.
        figure.backgroundChannels =
            std::max({figure.backgroundChannels, w.backgroundBefore, w.backgroundAfter});
    }
    figure.corrections = PeakCorrectionLines(settings, figure.backgroundChannels);

    const DetectorRange detectors = VorkDetectorRange(settings);
    const std::vector<double> monitors = MonitorValues(settings);
    for (int d = detectors.first; d <= detectors.last; ++d) {
        for (int p = settings.firstPosition; p <= settings.lastPosition; ++p) {
            // This reference holds only until the next emplace_back, which may move the points.
            // The list is therefore completed before the threads start to work on its elements.
            PeakPolePoint& point = figure.points.emplace_back();
            point.detector = d;
            point.position = p;
            // The angles as the script writes them and MAUD reads them: to 0.01 degrees.
            const ChiPhi angles = VorkChiPhi(d, p);
            point.chi = std::round(angles.chi * 100.0) / 100.0;
            point.phi = std::round(angles.phi * 100.0) / 100.0;
            point.file = VorkSpectrumFileName(figure.sample, d, p);
            point.monitor = monitors[static_cast<std::size_t>(p)];
        }
    }

    // Read by several threads, as a conversion reads them: on a network share the round trips
    // of the opens then overlap.
    const std::vector<double> factors = CorrectionFactors(common, settings);
    (void)WorkThroughItems<PeakReader>(
        figure.points.size(), [&] { return PeakReader(common, settings, windows, factors); },
        [&](PeakReader& reader, std::size_t i) {
            // Writes only to point i, and the vector no longer changes size, so the threads need
            // no lock for the points.
            reader.Measure(figure.folder, figure.points[i]);
        });
    return figure;
}

double MeanIntensity(const PeakPoleFigure& figure, std::size_t window) {
    double sum = 0;
    std::size_t count = 0;
    for (const PeakPolePoint& point : figure.points) {
        // A point without a value is left out of the count too, rather than entering the mean as
        // 0.
        if (!point.HasValue() || window >= point.values.size()) continue;
        sum += point.values[window].intensity;
        ++count;
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

std::vector<double> InMultiplesOfMean(const PeakPoleFigure& figure, std::size_t window) {
    const double mean = MeanIntensity(figure, window);
    std::vector<double> densities;
    densities.reserve(figure.points.size());
    for (const PeakPolePoint& point : figure.points) {
        // One entry is kept for each point, so the indices match those of the figure's points.
        // Intensities of 10 and 30 have the mean 20 and give 0.5 and 1.5; a mean of 0 gives NaN
        // throughout instead of a division by zero.
        densities.push_back(point.HasValue() && window < point.values.size() && mean != 0
                                ? point.values[window].intensity / mean
                                : std::numeric_limits<double>::quiet_NaN());
    }
    return densities;
}

DensityScale DensityScaleOf(const std::vector<double>& densities) {
    double largest = 0;
    for (double density : densities) {
        // Skips the NaN entries of points without a value; if nothing finite is left, `largest`
        // stays 0 and the top becomes 2.
        if (std::isfinite(density)) largest = std::max(largest, density);
    }
    DensityScale scale;
    // Coarser steps for larger densities keep the number of ticks low: 4.3 gives step 1 and top 5,
    // 11 gives step 2 and top 12, and exactly 4 still has step 0.5.
    scale.step = largest > 4 ? (largest > 10 ? 2.0 : 1.0) : 0.5;
    scale.top = std::max(2.0, std::ceil(largest / scale.step) * scale.step);
    return scale;
}

std::size_t PointsWithoutValue(const PeakPoleFigure& figure) {
    return static_cast<std::size_t>(
        std::count_if(figure.points.begin(), figure.points.end(),
                      [](const PeakPolePoint& point) { return !point.HasValue(); }));
}

}  // namespace vdx
