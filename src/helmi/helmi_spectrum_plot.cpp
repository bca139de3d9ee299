// SPDX-License-Identifier: GPL-3.0-or-later
#include "helmi/helmi_spectrum_plot.h"

#include <span>
#include <vector>

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "helmi/helmi_assignments.h"
#include "helmi/helmi_vanadium.h"

namespace vdx {

// Builds the plot of one HELMI file: its raw counts, the vanadium spectrum of its letter if there
// is one, and the corrected result. The bytes are read into a buffer, decoded, drawn, and then
// corrected in place, so the raw curve has to be added before the correction. A file that cannot
// be opened gives an error and no curves, while a wrong size or clamped channels only add notes.
SpectrumPlotData HelmiSpectrumPlot(const std::string& path, const CommonSettings& common,
                                   const HelmiSettings& settings) {
    SpectrumPlotData plot;
    const std::string name = FileNameOf(path);
    plot.title = name + " as HELMI spectrum";
    const std::size_t expected = HelmiExpectedBytes(common);
    // The zero fill makes channels missing from a short file decode as 0. Decoding takes 4 bytes
    // for each channel whatever was read, so the buffer must hold them all.
    std::vector<std::uint8_t> bytes(HelmiBufferBytes(common), 0);
    const PrefixRead read =
        ReadFilePrefix(path, std::span(bytes.data(), expected), FileOrigin::NamedByUser);
    if (!read.opened) {
        plot.error = "The file " + path + " cannot be opened.";
        return plot;
    }
    if (!read.sizeMatches) {
        plot.notes.push_back("The file does not hold " +
                             IntegerText(static_cast<std::int64_t>(expected)) + " bytes (" +
                             IntegerText(static_cast<std::int64_t>(read.bytesRead)) +
                             " read); missing channels are shown as 0.");
    }
    Spectrum spectrum(HelmiChannels(common), 0);
    DecodeHelmiSpectrum(bytes, spectrum);
    plot.curves.push_back(CurveOf(name, CurveRole::Counts, spectrum, common.channelWidth));

    // A name that ends in no letter falls back to index 0 and so uses the vanadium of letter a.
    const auto letter = static_cast<std::size_t>(FileLetterIndex(path).value_or(0));
    const std::optional<HelmiVanadium> vanadium = ReadLetterVanadium(common, settings, letter);
    if (vanadium) {
        plot.curves.push_back(CurveOf(FileNameOf(vanadium->path), CurveRole::Vanadium,
                                      vanadium->values, common.channelWidth));
    }
    const Spectrum raw = spectrum;
    const ClampTally clamped = CorrectAsConversion(spectrum, vanadium, settings);
    if (clamped.channels > 0) {
        plot.notes.push_back(
            CountedText(clamped.channels, "corrected channel", "corrected channels") +
            " clamped to the 32-bit range.");
    }
    // With vanadium the corrected curve is drawn even if no value changed; without it, an
    // unchanged spectrum would only repeat the raw curve.
    if (vanadium || spectrum != raw) {
        const std::string label = vanadium
                                      ? name + " normalized *" + IntegerText(settings.multiplier)
                                      : name + " lifted to non-negative values";
        plot.curves.push_back(CurveOf(label, CurveRole::Corrected, spectrum, common.channelWidth));
    }
    return plot;
}

}  // namespace vdx
