#include <optional>
#include <ostream>

#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/parameter_summary.h"
#include "core/run.h"
#include "vork/protocol_file.h"

namespace vdx::cli {

namespace {

// "X-Y" of two detector letters, upper-cased as the set-up dialog stores them.
void ApplyDetectors(ConversionSettings& settings, const std::string& value) {
    auto [first, last] = SplitPair("--detectors", value, '-');
    auto isLetter = [](const std::string& text) {
        return text.size() == 1 &&
               ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    };
    if (!isLetter(first) || !isLetter(last)) {
        throw UsageError("--detectors expects two detector letters such as A-S, not '" + value +
                         "'");
    }
    settings.firstDetector = UpperAscii(first);
    settings.lastDetector = UpperAscii(last);
}

// "A-B" of two positions 0..71, stored in ascending order.
void ApplyPositions(ConversionSettings& settings, const std::string& value) {
    auto [first, last] = SplitPair("--positions", value, '-');
    std::int32_t a = IntegerInRange("--positions", first, 0, PositionCount - 1);
    std::int32_t b = IntegerInRange("--positions", last, 0, PositionCount - 1);
    settings.firstPosition = a < b ? a : b;
    settings.lastPosition = a < b ? b : a;
}

}  // namespace

VorkRequest ParseVorkArguments(std::span<const std::string> args) {
    VorkRequest request;
    ConversionSettings& s = request.settings;
    ApplyDiffractometerSelection(s, DiffractometerKind::VorkBefore2011);
    bool normalisationDetail = false;
    const OptionRule rules[] = {
        {"--output", "-o", true, [&](const std::string& v) { request.outputFolder = v; }},
        {"--no-protocol-file", "", false, [&](const std::string&) { s.makeProtocolFile = false; }},
        {"--single", "", false, [&](const std::string&) { s.multipleFiles = false; }},
        {"--prepared", "", false, [&](const std::string&) { s.preparedSpectra = true; }},
        {"--detectors", "", true, [&](const std::string& v) { ApplyDetectors(s, v); }},
        {"--positions", "", true, [&](const std::string& v) { ApplyPositions(s, v); }},
        {"--single-bank", "", false, [&](const std::string&) { s.singleBank = true; }},
        {"--monitors", "", true, [&](const std::string& v) { request.monitorFile = v; }},
        {"--no-mean", "", false, [&](const std::string&) { s.normalizeMonitorsToMean = false; }},
        {"--vanadium", "", true,
         [&](const std::string& v) {
             if (v == "1999") {
                 s.vanadiumSpectrum = VanadiumChoice::Vanadium1999Smoothed;
             } else if (v == "2004") {
                 s.vanadiumSpectrum = VanadiumChoice::Vanadium2004Smoothed;
             } else {
                 throw UsageError("--vanadium must be 1999 or 2004, not '" + v + "'");
             }
             s.normalizeSpectra = true;
         }},
        {"--multiplier", "", true,
         [&](const std::string& v) {
             s.spectraMultiplier = IntegerInRange("--multiplier", v, 1, 100000);
             normalisationDetail = true;
         }},
        {"--shift", "", true,
         [&](const std::string& v) {
             s.vanadiumShift = IntegerInRange("--shift", v, -10, 10);
             normalisationDetail = true;
         }},
        {"--fix-zeroes", "", false,
         [&](const std::string&) {
             s.fixZeroes = true;
             normalisationDetail = true;
         }},
    };
    request.dataFiles = ParseOptions(args, rules);
    if (normalisationDetail && !s.normalizeSpectra) {
        throw UsageError("--multiplier, --shift and --fix-zeroes need --vanadium 1999|2004");
    }
    if (request.dataFiles.size() != 1) {
        throw UsageError(request.dataFiles.empty() ? "vork needs a DATAFILE"
                                                   : "vork converts one DATAFILE at a time");
    }
    request.dataFiles[0] = ExistingPath("data file", request.dataFiles[0], false);
    if (request.outputFolder) {
        request.outputFolder = ExistingPath("output folder", *request.outputFolder, true);
    }
    if (request.monitorFile) {
        request.monitorFile = ExistingPath("monitor file", *request.monitorFile, false);
    }
    return request;
}

namespace {

// Reads the monitor counts as the set-up dialog's "Read monitor coefficients" and Apply do.
bool ApplyMonitorFile(ConversionSettings& settings, const std::string& path, std::ostream& err) {
    VorkProtocolReaderState reader;
    try {
        if (ReadVorkProtocolFile(reader, path, nullptr) != ReadStatus::Success) {
            err << ProtocolFileReadError << '\n' << CheckThisFile << '\n';
            return false;
        }
    } catch (const ConversionError& error) {
        err << error.what() << '\n';
        return false;
    }
    settings.monitorsRead = true;
    settings.monitorCounts = reader.pendingMonitorCounts;
    settings.vorkProtocolFileName = reader.pendingProtocolFileName;
    return true;
}

}  // namespace

int RunVorkCommand(std::span<const std::string> args, CliEnvironment& environment) {
    VorkRequest request = ParseVorkArguments(args);
    ConversionSettings& settings = request.settings;
    if (request.monitorFile && !ApplyMonitorFile(settings, *request.monitorFile, environment.err)) {
        return 2;
    }
    std::vector<std::string> summary = BuildParameterSummary(
        settings, CaptionOf(settings.diffractometer), CaptionOf(settings.vanadiumSpectrum));
    RunMemory memory;
    CliHost host(environment, request.dataFiles, request.outputFolder);
    RunOutcome outcome = ConversionRun(settings, memory, summary, host);
    PrintProtocol(environment.out, memory.protocol);
    return ExitStatusOf(outcome, environment.err);
}

}  // namespace vdx::cli
