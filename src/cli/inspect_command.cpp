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

// Inspects data files under the settings a conversion would use and prints the result as a text
// map or as JSON. The first argument may name the instrument; the rest goes through that command's
// own option table, finishing step and settings, with the JSON switch added to the same table.
// Both branches leave the settings and the list of files behind, and the vork branch also the byte
// order, so that inspecting and reporting are common to both. The exit status depends only on the
// states of the files.
struct InspectArguments {
    bool helmi = false;
    bool json = false;
};

// The handler ignores the name and value it is given: the option's presence alone sets the flag.
constexpr Parameter<InspectArguments> JsonRow{
    {.name = "json",
     .help = "one JSON document instead of the map as text",
     .manual = "Prints one JSON document instead of the map as text: per file its name, row, "
               "column, state, path, size, total counts, smallest and largest count, the "
               "channels above 32767 in either byte order (VORK), the channels the conversion "
               "would clamp and the values GSAS readers would misread; the number of files in "
               "each state; and the byte-order check with its verdict."},
    [](InspectArguments& a, std::string_view, const std::string&) { a.json = true; }};

}  // namespace

const ParameterInfo& InspectJsonParameter() {
    // The row's type is private to this file, so the help text gets at its description through
    // this reference, which stays valid because the row has static storage.
    return JsonRow.info;
}

namespace {

// Any other state, high counts included, makes this false; an inspection without files counts as
// all present.
bool AllPresent(const SampleInspection& inspection) {
    return std::all_of(inspection.files.begin(), inspection.files.end(),
                       [](const SpectrumFileFigures& file) {
                           return StateOf(file) == SpectrumFileState::Present;
                       });
}

}  // namespace

int RunInspectCommand(std::span<const std::string> args, CliEnvironment& environment) {
    InspectArguments split;
    // Only the first argument can name the instrument. A data file called just "vork" in that
    // place would be taken for the name, while "./vork" is read as a file.
    if (!args.empty() && (args[0] == "vork" || args[0] == "helmi")) {
        split.helmi = args[0] == "helmi";
        // The name has to go before the parse, or it would be taken for a data file.
        args = args.subspan(1);
    }
    ConversionSettings settings;
    std::vector<std::string> dataFiles;
    // Stays empty for HELMI, which makes both report forms leave out what concerns the byte order.
    std::optional<VorkByteOrder> order;
    OptionSet options;
    options.Add(JsonRow, split);
    if (split.helmi) {
        HelmiRequest request;
        AddHelmiOptions(options, request);
        FinishHelmiRequest(request, ParseCommandLine(args, options));
        if (!ApplyHelmiRequest(settings, request, environment.err)) return 2;
        ApplyDiffractometerSelection(settings, DiffractometerKind::Helmi);
        dataFiles = std::move(request.dataFiles);
    } else {
        VorkRequest request;
        AddVorkOptions(options, request);
        FinishVorkRequest(request, ParseCommandLine(args, options));
        ApplyVorkSetup(settings, settings.vork, request.choices, VorkMonitorReading{});
        ApplyDiffractometerSelection(settings, DiffractometerKind::VorkBefore2011);
        dataFiles = std::move(request.dataFiles);
        order = ByteOrderOf(settings.vork);
    }
    const SampleInspection inspection = InspectDataFiles(dataFiles, settings);
    // The report refers to the inspection without copying it, so the inspection must outlive it.
    const InspectionReport report{inspection, split.helmi ? "HELMI" : "VORK", order};
    environment.out << (split.json ? InspectionJson(report) : InspectionText(report));
    environment.out.flush();
    return AllPresent(inspection) ? 0 : 1;
}

}  // namespace vdx::cli
