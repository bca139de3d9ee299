// SPDX-License-Identifier: GPL-3.0-or-later
#include "vork/vork_spectrum_plot.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "vork/byte_order_hint.h"
#include "vork/normalisation.h"
#include "vork/spectrum_file.h"
#include "vork/vanadium_tables.h"

namespace vdx {

// Builds the plot in stages: the counts as read, then, while normalisation is on, the vanadium
// divisors and the corrected spectrum. Both spectrum curves come from the one buffer, which the
// correction overwrites, so the order of the stages matters. Problems that still leave something
// to draw become notes; only a file that cannot be opened ends the plot with an error.
SpectrumPlotData VorkSpectrumPlot(const std::string& path, const CommonSettings& common,
                                  const VorkSettings& settings) {
    SpectrumPlotData plot;
    const std::string name = FileNameOf(path);
    const VorkByteOrder order = ByteOrderOf(settings);
    plot.title = name + " as " + std::string(VorkSpectraCaption(order));
    VorkSpectrumBuffers buffers(common);
    // A member of a sample, as the conversion finds it: a FIFO there cannot stall the window.
    const PrefixRead read = ReadFilePrefix(path, buffers.bytes, FileOrigin::FoundByName);
    // The title is already set here, so the window can still name the file although the plot has
    // no curves.
    if (!read.opened) {
        plot.error = "The file " + path + " cannot be opened.";
        return plot;
    }
    if (!read.sizeMatches) {
        plot.notes.push_back("The file does not hold " +
                             IntegerText(static_cast<std::int64_t>(buffers.bytes.size())) +
                             " bytes (" + IntegerText(static_cast<std::int64_t>(read.bytesRead)) +
                             " read); missing channels are shown as 0.");
    }
    Spectrum& spectrum = buffers.spectrum;
    const std::size_t high = DecodeVorkSpectrum(buffers.bytes, order, spectrum);
    // The note gives the high count in both byte orders so that the reader can judge which one
    // fits. A channel with the bytes 90 00 is 36864 read big-endian and is counted, but 144 read
    // little-endian and is not.
    if (high > 0) {
        plot.notes.push_back(
            CountedText(static_cast<std::int64_t>(high), "channel", "channels") + " above 32767 (" +
            IntegerText(static_cast<std::int64_t>(
                CountHighCounts(buffers.bytes, spectrum.size(), OtherByteOrder(order)))) +
            " as " + std::string(VorkSpectraCaption(OtherByteOrder(order))) + ").");
    }
    // Taken before CorrectVorkSpectrum runs, since that changes this same spectrum; later the
    // counts as read would be gone.
    plot.curves.push_back(CurveOf(name, CurveRole::Counts, spectrum, common.channelWidth));
    if (!settings.normalizeSpectra) return plot;

    std::vector<double> divisors;
    // One divisor for each channel, so this curve is as long as the counts. The channel number
    // goes in unshifted, and VanadiumAt gets the shift as its own argument.
    for (std::size_t i = 0; i < spectrum.size(); ++i) {
        divisors.push_back(
            VanadiumAt(settings.vanadiumSpectrum, static_cast<int>(i), settings.vanadiumShift));
    }
    plot.curves.push_back(CurveOf(std::string(CaptionOf(settings.vanadiumSpectrum)) + ", shift " +
                                      IntegerText(settings.vanadiumShift),
                                  CurveRole::Vanadium, divisors, common.channelWidth));

    const ClampTally clamped = CorrectVorkSpectrum(spectrum, settings);
    if (clamped.channels > 0) {
        plot.notes.push_back(
            CountedText(clamped.channels, "normalized channel", "normalized channels") +
            " clamped to the 32-bit range.");
    }
    plot.curves.push_back(CurveOf(name + " normalized *" + IntegerText(settings.multiplier),
                                  CurveRole::Corrected, spectrum, common.channelWidth));
    return plot;
}

}  // namespace vdx
