// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "cli/inspect_report.h"
#include "instruments/data_views.h"
#include "instruments/instrument_registry.h"
#include "vork/vork_setup.h"

// veldranox-cli inspect [vork|helmi] [options] DATAFILE...: reads the data files as the named
// conversion command would with the same options, and prints what it found, writing nothing.
// Every option of that command is taken, so that a conversion's command line can be inspected
// as it stands; those that concern only the output have no effect.

namespace vdx::cli {

namespace {

struct InspectArguments {
    bool helmi = false;
    bool json = false;
    std::vector<std::string> conversionArgs;  // for the conversion command's parser
};

InspectArguments SplitInspectArguments(std::span<const std::string> args) {
    InspectArguments split;
    if (!args.empty() && (args[0] == "vork" || args[0] == "helmi")) {
        split.helmi = args[0] == "helmi";
        args = args.subspan(1);
    }
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--json") {
            split.json = true;
            continue;
        }
        if (arg == "--") optionsEnded = true;
        split.conversionArgs.push_back(arg);
    }
    return split;
}

bool AllPresent(const SampleInspection& inspection) {
    return std::all_of(inspection.files.begin(), inspection.files.end(),
                       [](const SpectrumFileFigures& file) {
                           return StateOf(file) == SpectrumFileState::Present;
                       });
}

}  // namespace

int RunInspectCommand(std::span<const std::string> args, CliEnvironment& environment) {
    const InspectArguments split = SplitInspectArguments(args);
    ConversionSettings settings;
    std::vector<std::string> dataFiles;
    std::optional<VorkByteOrder> order;
    if (split.helmi) {
        HelmiRequest request = ParseHelmiArguments(split.conversionArgs);
        if (!ApplyHelmiRequest(settings, request, environment.err)) return 2;
        ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
        dataFiles = std::move(request.dataFiles);
    } else {
        VorkRequest request = ParseVorkArguments(split.conversionArgs);
        ApplyVorkSetup(settings, settings.vork, request.choices, VorkMonitorReading{});
        ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
        dataFiles = std::move(request.dataFiles);
        order = ByteOrderOf(settings.vork);
    }
    const SampleInspection inspection = InspectDataFiles(dataFiles, settings);
    const InspectionReport report{inspection, split.helmi ? "HELMI" : "VORK", order};
    environment.out << (split.json ? InspectionJson(report) : InspectionText(report));
    environment.out.flush();
    return AllPresent(inspection) ? 0 : 1;
}

}  // namespace vdx::cli
