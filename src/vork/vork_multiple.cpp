#include <cmath>

#include "core/numbers.h"
#include "core/paths.h"
#include "formats/gsas_file.h"
#include "formats/maud_script.h"
#include "vork/normalisation.h"
#include "vork/spectrum_file.h"
#include "vork/vork_conversion.h"
#include "vork/vork_geometry.h"

namespace vdx {

namespace {

int DetectorIndexOf(const std::string& letter, int fallback) {
    for (int d = 0; d < VorkDetectorCount; ++d) {
        if (VorkDetectorLetters[static_cast<std::size_t>(d)] == letter) return d;
    }
    return fallback;
}

void ListMonitorCounts(Run& run, const ConversionSettings& settings) {
    for (int p = settings.firstPosition; p <= settings.lastPosition; ++p) {
        run.protocol.Append({"Sample position: ", TwoDigits(p)});
        run.protocol.Append(
            {"Monitor counts: ",
             IntegerText(settings.monitorCounts.counts[static_cast<std::size_t>(p)])});
    }
    run.protocol.AppendEmpty();
}

// The coefficients of the range, or all 1 with one error event when the counts sum to 0.
std::vector<float> ListMonitorCoefficients(Run& run, const ConversionSettings& settings) {
    run.protocol.Append("Monitor counts normalized to mean value:");
    std::vector<float> coefficients =
        MonitorCoefficients(settings.monitorCounts, settings.firstPosition, settings.lastPosition);
    if (coefficients.empty()) {
        ReportError(run,
                    {ErrorMark, "Monitor counts of positions " + TwoDigits(settings.firstPosition) +
                                    " to " + TwoDigits(settings.lastPosition) +
                                    " sum to 0: all monitor coefficients set to 1"});
        coefficients.assign(
            static_cast<std::size_t>(settings.lastPosition - settings.firstPosition + 1), 1.0f);
    }
    for (int p = settings.firstPosition; p <= settings.lastPosition; ++p) {
        float c = coefficients[static_cast<std::size_t>(p - settings.firstPosition)];
        double shown = std::floor(static_cast<double>(c) * 1e8 + 0.5) * 1e-8;
        run.protocol.Append({"Sample position: ", TwoDigits(p)});
        run.protocol.Append({"Monitor counts: ", FormatGeneral(shown, run.decimalSeparator)});
    }
    run.protocol.AppendEmpty();
    return coefficients;
}

}  // namespace

std::vector<float> MonitorCoefficients(const MonitorTable& table, int first, int last) {
    std::int64_t sum = 0;  // 72 counts near 2^31 would overflow 32 bits
    for (int p = first; p <= last; ++p) sum += table.counts[static_cast<std::size_t>(p)];
    if (sum == 0) return {};
    const double n = last - first + 1;
    std::vector<float> coefficients;
    for (int p = first; p <= last; ++p) {
        coefficients.push_back(
            static_cast<float>(static_cast<double>(table.counts[static_cast<std::size_t>(p)]) * n /
                               static_cast<double>(sum)));
    }
    return coefficients;
}

std::string VorkDataTitle(std::string_view shownName, const ConversionSettings& settings) {
    std::string title(shownName);
    if (settings.normalizeSpectra) {
        title += " Normalized*";
        AppendInteger(title, settings.spectraMultiplier);
        title += " VanadiumShift=";
        AppendInteger(title, settings.vanadiumShift);
    }
    return title;
}

void NormaliseVorkSpectrum(Run& run, Spectrum& spectrum, const ConversionSettings& settings) {
    if (!settings.normalizeSpectra) return;
    ReportClamping(run, NormaliseToVanadium(spectrum, settings));
    if (settings.fixZeroes) FillZeroChannels(spectrum);
}

void ConvertVorkMultiple(Run& run, const ConversionSettings& settings) {
    const std::string sample = BaseNameOf(run.chosenFile());
    MaudScript script = CreateMaudScript(run, sample, MonitorColumn::With);

    int d0 = DetectorIndexOf(settings.firstDetector, 0);
    int d1 = DetectorIndexOf(settings.lastDetector, VorkDetectorCount - 1);
    if (d1 < d0) std::swap(d0, d1);
    const int first = settings.firstPosition;
    const int last = settings.lastPosition;
    run.progress.Start(std::int64_t{d1 - d0 + 1} * (last - first + 1));

    ListMonitorCounts(run, settings);
    std::vector<float> coefficients;
    if (settings.normalizeMonitorsToMean) coefficients = ListMonitorCoefficients(run, settings);

    run.protocol.Append("File conversion start...");
    VorkSpectrumBuffers buffers(settings);
    Spectrum& spectrum = buffers.spectrum;
    const VorkByteOrder order = ByteOrderOf(settings);
    for (int d = d0; d <= d1; ++d) {
        const std::string_view letter = VorkDetectorLetters[static_cast<std::size_t>(d)];
        const int bank = settings.singleBank ? 1 : d + 1;
        for (int p = first; p <= last; ++p) {
            const std::string name = VorkSpectrumFileName(sample, d, p);
            if (!ReadVorkSpectrum(run, name, run.inputFolder, name, FileOrigin::FoundByName, order,
                                  MissingFilePolicy::ReportNotFound, buffers)) {
                run.progress.Step();
                continue;
            }
            NormaliseVorkSpectrum(run, spectrum, settings);

            std::string dataName = sample + "_";
            dataName += letter;
            dataName += TwoDigits(p);
            dataName += ".gda";
            GsasDataFile data = CreateGsasDataFile(run, dataName, FileAnnouncement::Announce);
            WriteGsasDataFile(run, data, VorkDataTitle(name, settings), bank, spectrum,
                              VorkBankLineBlanks, settings.channelCount, settings.channelWidth);

            ChiPhi angles = VorkChiPhi(d, p);
            if (settings.normalizeMonitorsToMean) {
                AddMaudScriptRow(script, dataName, angles.chi, angles.phi,
                                 coefficients[static_cast<std::size_t>(p - first)]);
            } else {
                AddMaudScriptRow(script, dataName, angles.chi, angles.phi,
                                 settings.monitorCounts.counts[static_cast<std::size_t>(p)]);
            }
            run.progress.Step();
        }
    }
    CloseMaudScript(run, script);
}

}  // namespace vdx
