// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "cli/conversion_command.h"
#include "core/files.h"
#include "core/numbers.h"
#include "instruments/conversion_settings.h"
#include "vork/vork_setup.h"

namespace vdx::cli {

namespace {

// "X-Y" of two detector letters A..S, either case, taken as typed: Apply upper-cases them.
// Any other letter would be taken for A or S by the conversion, unseen.
void ApplyDetectors(VorkSetupChoices& choices, const std::string& value) {
    auto [first, last] = SplitPair("--detectors", value, '-');
    auto isDetector = [](const std::string& text) {
        return text.size() == 1 && std::find(VorkDetectorLetters.begin(), VorkDetectorLetters.end(),
                                             UpperAscii(text)) != VorkDetectorLetters.end();
    };
    if (!isDetector(first) || !isDetector(last)) {
        throw UsageError("--detectors expects two detector letters A to S such as A-S, not '" +
                         value + "'");
    }
    choices.firstLetter = first;
    choices.lastLetter = last;
}

// "A-B" of two positions, in either order as the dialog's two boxes: Apply orders them.
void ApplyPositions(VorkSetupChoices& choices, const std::string& value) {
    auto [first, last] = SplitPair("--positions", value, '-');
    choices.firstPositionBox = IntegerInRange("--positions", first, PositionRange);
    choices.lastPositionBox = IntegerInRange("--positions", last, PositionRange);
}

}  // namespace

VanadiumChoice VanadiumOf(const std::string& value) {
    if (value == "1999") return VanadiumChoice::Vanadium1999Smoothed;
    if (value == "2004") return VanadiumChoice::Vanadium2004Smoothed;
    throw UsageError("--vanadium must be 1999 or 2004, not '" + value + "'");
}

VorkRequest ParseVorkArguments(std::span<const std::string> args) {
    VorkRequest request;
    // The dialog as it opens on the settings of a fresh start.
    VorkSetupChoices& c = request.choices = LoadVorkSetup(CommonSettings{}, VorkSettings{});
    bool normalisationDetail = false;
    const OptionRule rules[] = {
        HelpOption(),
        OutputOption(request.outputFolder),
        NoProtocolFileOption(c.makeProtocolFile),
        QuietOption(request.protocolPrinting),
        PrintProtocolOption(request.protocolPrinting),
        {"--single", "", false, [&](const std::string&) { c.singleFile = true; }},
        {"--prepared", "", false, [&](const std::string&) { c.preparedSpectra = true; }},
        {"--detectors", "", true, [&](const std::string& v) { ApplyDetectors(c, v); }},
        {"--positions", "", true, [&](const std::string& v) { ApplyPositions(c, v); }},
        {"--single-bank", "", false, [&](const std::string&) { c.singleBank = true; }},
        {"--monitors", "", true, [&](const std::string& v) { request.monitorFile = v; }},
        {"--no-mean", "", false, [&](const std::string&) { c.normalizeMonitorsToMean = false; }},
        {"--vanadium", "", true,
         [&](const std::string& v) {
             c.vanadiumSpectrum = VanadiumOf(v);
             c.normalizeSpectra = true;
         }},
        MultiplierOption([&](std::int32_t multiplier) {
            c.multiplier = multiplier;
            normalisationDetail = true;
        }),
        {"--shift", "", true,
         [&](const std::string& v) {
             c.vanadiumShift = IntegerInRange("--shift", v, VanadiumShiftRange);
             normalisationDetail = true;
         }},
        {"--fix-zeroes", "", false,
         [&](const std::string&) {
             c.fixZeroes = true;
             normalisationDetail = true;
         }},
    };
    request.dataFiles = ParseOptions(args, rules);
    if (normalisationDetail && !c.normalizeSpectra) {
        throw UsageError("--multiplier, --shift and --fix-zeroes need --vanadium 1999|2004");
    }
    if (request.dataFiles.size() != 1) {
        throw UsageError(request.dataFiles.empty() ? "vork needs a DATAFILE"
                                                   : "vork converts one DATAFILE at a time");
    }
    request.dataFiles[0] =
        ExistingPath("data file", request.dataFiles[0], PathKind::VorkSpectrumFile);
    ResolveOutputFolder(request.outputFolder);
    if (request.monitorFile) {
        request.monitorFile = ExistingPath("monitor file", *request.monitorFile, PathKind::File);
    }
    return request;
}

namespace {

// Reads the monitor counts as the set-up dialog's "Read monitor coefficients" does, marking
// the positions the file gives. Returns false after saying why when the reading fails.
bool ReadMonitorFile(VorkMonitorReading& reading, const std::string& path, PositionsRead& positions,
                     std::ostream& err) {
    TextView listing;
    try {
        if (ReadMonitorFileForSetup(reading, path, listing, &positions) != ReadStatus::Success) {
            PrintReadFailure(err, ProtocolFileReadFailure);
            return false;
        }
    } catch (const ConversionError& error) {
        err << error.what() << '\n';
        return false;
    }
    return true;
}

}  // namespace

bool ApplyVorkRequest(ConversionSettings& settings, const VorkRequest& request, std::ostream& err) {
    VorkMonitorReading monitors;
    PositionsRead positions{};
    if (request.monitorFile && !ReadMonitorFile(monitors, *request.monitorFile, positions, err)) {
        return false;
    }
    ApplyVorkSetup(settings, settings.vork, request.choices, monitors);
    // The counts go into the script of a whole sample; a single file has no monitor column.
    if (request.monitorFile && settings.vork.multipleFiles) {
        TellMissingMonitorCounts(err, "the monitor file " + *request.monitorFile, positions,
                                 settings.vork.firstPosition, settings.vork.lastPosition);
    }
    return true;
}

int RunVorkCommand(std::span<const std::string> args, CliEnvironment& environment) {
    const VorkRequest request = ParseVorkArguments(args);
    ConversionSettings settings;
    if (!ApplyVorkRequest(settings, request, environment.err)) return 2;
    return RunConversionCommand(DiffractometerKind::VorkBefore2011, settings, request.dataFiles,
                                request.outputFolder, request.protocolPrinting, environment);
}

}  // namespace vdx::cli
