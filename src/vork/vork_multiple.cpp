// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_parts.h"
#include "core/work_parts.h"
#include "formats/gsas_file.h"
#include "formats/maud_script.h"
#include "vork/normalisation.h"
#include "vork/spectrum_file.h"
#include "vork/vork_conversion.h"
#include "vork/vork_geometry.h"

namespace vdx {

namespace {

void ListMonitorCounts(Run& run, const VorkSettings& settings) {
    for (int p = settings.firstPosition; p <= settings.lastPosition; ++p) {
        run.protocol.Append({"Sample position: ", TwoDigits(p)});
        run.protocol.Append(
            {"Monitor counts: ",
             IntegerText(settings.monitorCounts.counts[static_cast<std::size_t>(p)])});
    }
    run.protocol.AppendEmpty();
}

// The coefficients of the range, or all 1 with one error event when the counts sum to 0.
std::vector<float> ListMonitorCoefficients(Run& run, const VorkSettings& settings) {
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

// The spectra of one sample over the detector and position ranges, in the order of the
// protocol: A00, A01, ..., A71, B00, ...
struct VorkSpectra {
    std::string sample;
    int firstDetector = 0;
    int firstPosition = 0;
    int positions = 0;  // in the position range
    std::size_t count = 0;

    int DetectorOf(std::size_t item) const {
        return firstDetector + static_cast<int>(item / static_cast<std::size_t>(positions));
    }
    int PositionOf(std::size_t item) const {
        return firstPosition + static_cast<int>(item % static_cast<std::size_t>(positions));
    }
};

std::string DataFileName(const std::string& sample, int detector, int position) {
    std::string name = sample + "_";
    name += VorkDetectorLetters[static_cast<std::size_t>(detector)];
    name += TwoDigits(position);
    name += ".gda";
    return name;
}

// Reads, normalises and writes the spectrum of detector d at position p. Returns whether its
// data file stands whole: when its file was not found, or the data file could not be written
// or put in place, it has no script row.
bool ConvertVorkSpectrum(Run& run, const CommonSettings& common, const VorkSettings& vork,
                         const std::string& sample, int d, int p, VorkSpectrumBuffers& buffers) {
    const std::string name = VorkSpectrumFileName(sample, d, p);
    if (!ReadVorkSpectrum(run, name, run.inputFolder, name, FileOrigin::FoundByName,
                          ByteOrderOf(vork), MissingFilePolicy::ReportNotFound, buffers)) {
        return false;
    }
    NormaliseVorkSpectrum(run, buffers.spectrum, vork);
    const std::string dataName = DataFileName(sample, d, p);
    GsasDataFile data = CreateGsasDataFile(run, dataName);
    const int bank = vork.singleBank ? 1 : d + 1;
    return WriteGsasDataFile(run, data, buffers.dataText, VorkDataTitle(name, vork), bank,
                             buffers.spectrum, VorkBankLineBlanks, common.channelCount,
                             common.channelWidth);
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

std::string VorkDataTitle(std::string_view shownName, const VorkSettings& settings) {
    std::string title(shownName);
    if (settings.normalizeSpectra) {
        title += " Normalized*";
        AppendInteger(title, settings.multiplier);
        title += " VanadiumShift=";
        AppendInteger(title, settings.vanadiumShift);
    }
    return title;
}

void NormaliseVorkSpectrum(Run& run, Spectrum& spectrum, const VorkSettings& settings) {
    if (!settings.normalizeSpectra) return;
    ReportClamping(run, CorrectVorkSpectrum(spectrum, settings));
}

void ConvertVorkMultiple(Run& run, const CommonSettings& common, const VorkSettings& vork) {
    // The spectra are independent of each other: they are converted in chunks on threads of
    // their own, started before the first file is read, each chunk with its own protocol lines,
    // and the chunks are joined in order. A chunk stops before its next spectrum once the user
    // has asked the run to stop.
    VorkSpectra spectra;
    const DetectorRange detectors = VorkDetectorRange(vork);
    const int d0 = detectors.first;
    const int d1 = detectors.last;
    const int first = vork.firstPosition;
    spectra.firstDetector = d0;
    spectra.firstPosition = first;
    spectra.positions = std::max(vork.lastPosition - first + 1, 0);
    spectra.count =
        static_cast<std::size_t>(d1 - d0 + 1) * static_cast<std::size_t>(spectra.positions);
    RunParts parts(run, WorkPartsFor(spectra.count));

    spectra.sample = BaseNameOf(run.chosenFile());
    MaudScript script = CreateMaudScript(run, spectra.sample, MonitorColumn::With);
    run.progress.Start(static_cast<std::int64_t>(spectra.count));

    ListMonitorCounts(run, vork);
    std::vector<float> coefficients;
    if (vork.normalizeMonitorsToMean) coefficients = ListMonitorCoefficients(run, vork);

    run.protocol.Append("File conversion start...");
    // Room for the names of the files written, so that joining the chunks needs no memory.
    run.writtenFiles.reserve(run.writtenFiles.size() + spectra.count + 1);
    std::vector<char> converted(spectra.count, 0);  // one byte each: written by several threads
    std::vector<std::optional<VorkSpectrumBuffers>> buffers(parts.Threads());
    parts.Convert(spectra.count, [&](const WorkPart& chunk, std::size_t worker, Run& chunkRun,
                                     const std::function<void()>& step) {
        std::optional<VorkSpectrumBuffers>& own = buffers[worker];
        if (!own) own.emplace(common);
        for (std::size_t item = chunk.first; item < chunk.last; ++item) {
            if (chunkRun.StopRequested()) return;
            converted[item] =
                ConvertVorkSpectrum(chunkRun, common, vork, spectra.sample,
                                    spectra.DetectorOf(item), spectra.PositionOf(item), *own);
            step();
        }
    });

    // One row for each data file made, in the order of the spectra.
    for (std::size_t item = 0; item < spectra.count; ++item) {
        if (!converted[item]) continue;
        const int d = spectra.DetectorOf(item);
        const int p = spectra.PositionOf(item);
        const std::string dataName = DataFileName(spectra.sample, d, p);
        const ChiPhi angles = VorkChiPhi(d, p);
        if (vork.normalizeMonitorsToMean) {
            AddMaudScriptRow(script, dataName, angles.chi, angles.phi,
                             coefficients[static_cast<std::size_t>(p - first)]);
        } else {
            AddMaudScriptRow(script, dataName, angles.chi, angles.phi,
                             vork.monitorCounts.counts[static_cast<std::size_t>(p)]);
        }
    }
    CloseMaudScript(run, script);
}

}  // namespace vdx
