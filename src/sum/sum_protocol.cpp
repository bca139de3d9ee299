// SPDX-License-Identifier: GPL-3.0-or-later
#include "sum/sum_protocol.h"

#include <set>
#include <string_view>

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "vork/byte_order_hint.h"
#include "vork/spectrum_file.h"

namespace vdx {

namespace {

// Turns a finished or cancelled summation's SumResult into the text of its protocol and writes
// that text beside the summed files. SumProtocolLines lists the choices and totals first, then
// calls OutputFileLine for every detector and position, and WriteSumProtocol joins the lines and
// stores them. The text is drawn from the run's fedBy, takingPart and filesNotWritten, so the
// chunks' outcomes must be joined into the result before anything here is called.
std::string_view PartialSumsChoice(PartialSums choice) {
    switch (choice) {
        case PartialSums::Scale:
            return "scaled by (samples taking part) / (samples that had the file)";
        case PartialSums::Skip:
            return "not written (only files every sample fed are written)";
        // Keep leaves the switch for the return below it, which also answers for a value outside
        // the enumerators.
        case PartialSums::Keep:
            break;
    }
    return "written as the sum of the samples that had the file";
}

std::string OrNone(const std::string& path) {
    return path.empty() ? std::string("none") : path;
}

// What became of output file `file`, and which input files it lacked.
std::string OutputFileLine(const SumInputs& inputs,
                           const std::array<std::int32_t, SumSampleCount>& rotations,
                           const SumResult& result, const std::set<std::string>& notWritten,
                           int file) {
    const int d = file / PositionCount;
    const int r = file % PositionCount;
    const std::string name = VorkSpectrumFileName(result.outputName, d, r);
    const std::uint8_t fed = result.fedBy[static_cast<std::size_t>(file)];
    // Has to come before any counting: NotReached is 0xFF, so its low bits would read as a file
    // that all the samples fed.
    if (fed == SumResult::NotReached) return name + ": not reached, the summation was cancelled";
    std::string line = name + ": " + SamplesText(fed);
    const int feeding = SampleCountOf(fed);
    const int takingPart = SampleCountOf(result.takingPart);
    if (feeding == 0) {
        line += ", no file written";
    } else if (notWritten.count(name) > 0) {
        // Tested before the partial cases, since a sum that lacked a sample and then failed to be
        // written is in partialFiles as well; the failure is what the line must tell.
        line += ", could not be written";
    } else if (feeding < takingPart && result.partialSums == PartialSums::Scale) {
        // The same ratio SumOutputFile applied: with three samples taking part and two feeding,
        // "scaled by 3/2".
        line += ", scaled by " + IntegerText(takingPart) + "/" + IntegerText(feeding);
    } else if (feeding < takingPart && result.partialSums == PartialSums::Skip) {
        line += ", not written";
    }
    std::string missing;
    for (std::size_t i = 0; i < inputs.samples.size(); ++i) {
        const auto bit = static_cast<std::uint8_t>(1U << i);
        // Only a sample that took part and did not feed this file lacks one; an input that stood
        // there but could not be opened left its bit unset too, so it is named as missing.
        if ((result.takingPart & bit) == 0 || (fed & bit) != 0) continue;
        const SumSampleInput& input = inputs.samples[i];
        // The input's position differs from the output's when the sample is turned: at 10 degrees
        // (2 steps) output position 1 was fed from 71, so that is the file to name.
        const int s = SourcePosition(r, RotationSteps(rotations[i]));
        missing +=
            (missing.empty() ? "" : ", ") + VorkSpectrumFileName(BaseNameOf(input.dataFile), d, s);
    }
    if (!missing.empty()) line += "; missing " + missing;
    return line;
}

}  // namespace

std::vector<std::string> SumProtocolLines(const SumInputs& inputs,
                                          const std::array<SumFileKind, SumSampleCount>& kinds,
                                          const std::array<std::int32_t, SumSampleCount>& rotations,
                                          const SumResult& result) {
    std::vector<std::string> lines = {
        "VORK sum",
        "Output folder: " + (result.outputFolder.empty() ? std::string(".") : result.outputFolder),
        "Output filename: " + result.outputName,
    };
    for (std::size_t i = 0; i < inputs.samples.size(); ++i) {
        const SumSampleInput& input = inputs.samples[i];
        const std::string heading = "Sample No." + IntegerText(static_cast<int>(i) + 1) + ": ";
        // Kinds and rotations are printed for samples that took part only; the others get this
        // single line.
        if ((result.takingPart & (1U << i)) == 0) {
            lines.push_back(heading + "not selected");
            continue;
        }
        const int steps = RotationSteps(rotations[i]);
        lines.push_back(heading + input.dataFile);
        lines.push_back("  Type of datafiles: " + std::string(VorkFileKind(kinds[i])));
        // Shows the degrees as given beside the whole steps really used: 7 degrees gives "7 deg.
        // (1 position)", 0 gives "0 positions".
        lines.push_back("  Rotation: " + IntegerText(rotations[i]) + " deg. (" +
                        IntegerText(steps) +
                        (steps == 1 || steps == -1 ? " position)" : " positions)"));
        lines.push_back("  VORK monitor file: " + OrNone(input.monitorFile));
        lines.push_back("  Detector coefficients: " + OrNone(input.coefficientsFile));
    }
    // "fewer than both samples" when two take part, as the run's messages say.
    const std::string fewer = SampleCountOf(result.takingPart) == 2 ? "fewer than both samples"
                                                                    : "fewer than all samples";
    lines.push_back("Files fed by " + fewer + ": " +
                    std::string(PartialSumsChoice(result.partialSums)));
    lines.push_back("");
    lines.push_back(std::string(result.cancelled ? SumCancelledMessage : SumCompletionMessage));
    lines.push_back("Summed files written: " + IntegerText(result.FilesWritten()));
    // Counts sums left out under PartialSums::Skip and ones whose writing failed too, so it is not
    // a share of the files written.
    lines.push_back("Summed files from " + fewer + ": " +
                    IntegerText(static_cast<std::int64_t>(result.partialFiles.size())));
    lines.push_back("Summed files that could not be written: " +
                    IntegerText(static_cast<std::int64_t>(result.filesNotWritten.size())));
    lines.push_back("");
    lines.push_back("Output files, the samples that fed each, and the sample files missing:");
    // A set, because each output file is looked up in it by name; OutputFileLine must build that
    // name from result.outputName, as the run did.
    const std::set<std::string> notWritten(result.filesNotWritten.begin(),
                                           result.filesNotWritten.end());
    // Runs over all output files even after a cancelled run, whose remaining files get their "not
    // reached" line.
    for (int file = 0; file < SumFilesPerSample; ++file) {
        lines.push_back(OutputFileLine(inputs, rotations, result, notWritten, file));
    }
    return lines;
}

void WriteSumProtocol(const SumInputs& inputs, const std::array<SumFileKind, SumSampleCount>& kinds,
                      const std::array<std::int32_t, SumSampleCount>& rotations,
                      SumResult& result) {
    std::string text;
    for (const std::string& line : SumProtocolLines(inputs, kinds, rotations, result)) {
        text += line;
        text += "\r\n";
    }
    const std::string name = SumProtocolFileName(result.outputName);
    OutputFile file;
    // The chain stops at the first step that fails, so Close is reached only after the full text
    // was taken, and only its success counts the protocol as whole.
    const bool whole = file.Create(JoinPath(result.outputFolder, name)) &&
                       file.Write(text) == text.size() && file.Close();
    if (whole) {
        result.protocolFile = name;
    } else {
        result.protocolFileFailed = true;
        // Keeps an earlier reason from a summed file: writeFailure holds the first failure of the
        // run, and the protocol is written last.
        if (result.writeFailure.empty()) result.writeFailure = file.SystemFailure();
    }
}

}  // namespace vdx
