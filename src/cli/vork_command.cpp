// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <ostream>
#include <string>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "cli/conversion_command.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/system_paths.h"
#include "instruments/conversion_settings.h"
#include "vork/spectrum_file.h"
#include "vork/vork_options_setup.h"
#include "vork/vork_setup.h"

namespace vdx::cli {

// Turns the arguments of the vork command into one request per data file and converts these one
// after another. ParseVorkSamples reads the options into a common request, copies it for each
// operand and has FinishVorkRequest complete each copy; RunVorkCommand then hands the copies to
// ConvertSample. AddVorkOptions must come before ParseCommandLine, since the parsed values reach
// the request through the option set. Usage errors are thrown while the samples are being
// gathered, so a bad argument for the last sample stops the run before the first is converted.
void AddVorkOptions(OptionSet& options, VorkRequest& request, bool ownOutput) {
    RunOptions& run = request;
    for (const Parameter<RunOptions>& row : ConversionRunParameters()) {
        // With `ownOutput` both this row and the sample output rows below are left out, which
        // leaves the name "output" free for the caller.
        if (ownOutput && row.info.name == "output") continue;
        options.Add(row, run);
    }
    if (!ownOutput) options.Add(SampleOutputParameters(), run);
    options.Add(VorkParameters(), static_cast<VorkOptions&>(request));
}

void FinishVorkRequest(VorkRequest& request, std::vector<std::string> operands) {
    // Copied only now because the option has its final value only after parsing.
    request.choices.makeProtocolFile = request.makeProtocolFile;
    request.dataFiles = std::move(operands);
    if (request.dataFiles.size() != 1) {
        throw UsageError(request.dataFiles.empty() ? "vork needs a DATAFILE"
                                                   : "vork converts one DATAFILE at a time");
    }
    request.dataFiles[0] =
        ExistingPath("data file", request.dataFiles[0], PathKind::VorkSpectrumFile);
    ResolveOutputFolder(request.outputFolder);
    if (request.monitorFile) {
        request.monitorFile =
            ExistingPath("monitor file", *request.monitorFile, PathKind::ReadOnceFile);
    }
}

VorkRequest ParseVorkArguments(std::span<const std::string> args) {
    VorkRequest request;
    OptionSet options;
    AddVorkOptions(options, request);
    FinishVorkRequest(request, ParseCommandLine(args, options));
    return request;
}

namespace {

// The folder a sample is converted into: its own, or its data file's.
std::string OutputFolderOf(const VorkRequest& sample) {
    return sample.outputFolder ? *sample.outputFolder : FolderOf(sample.dataFiles.front());
}

}  // namespace

// Goes through the pattern once from left to right: in "out/{name}" the first four characters are
// copied singly, then the six of the placeholder are replaced. Inserted text is not searched
// again, so a data file whose own name contains "{folder}" keeps it. Other text in braces stays as
// typed.
std::string SampleFolderText(std::string_view pattern, const std::string& dataFile) {
    std::string text;
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern.substr(at, 6) == "{name}") {
            text += BaseNameOf(dataFile);
            at += 6;
        } else if (pattern.substr(at, 8) == "{folder}") {
            text += FolderOf(dataFile);
            at += 8;
        } else {
            text += pattern[at++];
        }
    }
    return text;
}

std::vector<VorkRequest> ParseVorkSamples(std::span<const std::string> args) {
    VorkRequest common;
    OptionSet options;
    AddVorkOptions(options, common);
    const std::vector<std::string> operands = ParseCommandLine(args, options);
    // This call throws on the empty list, so the code below, and RunVorkCommand after it, can
    // count on at least one sample.
    if (operands.empty()) FinishVorkRequest(common, operands);  // says what is missing
    if (operands.size() > 1 && common.monitorFile == "-") {
        throw UsageError(
            "--monitors - reads standard input once, for one sample; give each "
            "sample its monitor file with {folder} or {name}");
    }
    std::vector<VorkRequest> samples;
    for (const std::string& operand : operands) {
        VorkRequest sample = common;
        // The placeholders are filled in from the data file as found, whatever case was typed.
        const std::string dataFile = ExistingPath("data file", operand, PathKind::VorkSpectrumFile);
        // Without a pattern the copy keeps the common output folder, or none, in which case
        // OutputFolderOf falls back to the data file's folder.
        if (common.outputPattern) {
            sample.outputFolder = SampleFolderText(*common.outputPattern, dataFile);
        }
        // A "-" holds no placeholder and comes through unchanged.
        if (common.monitorFile) {
            sample.monitorFile = SampleFolderText(*common.monitorFile, dataFile);
        }
        // Must follow the substitutions: the output folder is resolved and the monitor file looked
        // up from the sample's own paths, not from the patterns.
        FinishVorkRequest(sample, {dataFile});
        samples.push_back(std::move(sample));
    }
    // A second sample in the same folder would replace the first one's protocol file; on the
    // shares that ignore letter case, so would one in a folder of the same name in other case.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Compares each pair once: for three samples (1,0), (2,0) and (2,1). A data file given
        // twice is caught here too, since both copies have the same folder.
        for (std::size_t j = 0; j < i; ++j) {
            const std::string folder = OutputFolderOf(samples[i]);
            if (CaseFoldedName(folder) != CaseFoldedName(OutputFolderOf(samples[j]))) continue;
            throw UsageError("the samples " + samples[j].dataFiles[0] + " and " +
                             samples[i].dataFiles[0] + " would both be converted into " + folder +
                             "; give each sample a folder of its own with --sample-output "
                             "'DIR/{name}'");
        }
    }
    return samples;
}

bool ApplyVorkRequest(ConversionSettings& settings, const VorkRequest& request, std::ostream& err) {
    const Result<void> applied =
        ApplyVorkOptions(settings, settings.vork, request, ToolMessages(err));
    if (!applied) err << applied.failure().message << '\n';
    return static_cast<bool>(applied);
}

namespace {

int ConvertSample(const VorkRequest& request, CliEnvironment& environment) {
    ConversionSettings settings;
    // Options that cannot be applied end this sample with status 2 before any conversion starts;
    // ApplyVorkRequest has already written the reason to `err`.
    if (!ApplyVorkRequest(settings, request, environment.err)) return 2;
    // The environment is shared by all samples of a run, so this outlasts the call; the samples
    // agree on it because they are copies of one common request.
    if (request.decimalSeparator) environment.decimalSeparator = *request.decimalSeparator;
    if (!request.dataFiles.empty()) {
        SayByteOrderLook(ToolMessages(environment.err), request.dataFiles.front(), settings,
                         settings.vork);
    }
    return RunConversionCommand(DiffractometerKind::VorkBefore2011, settings, request.dataFiles,
                                request.outputFolder, request.protocolPrinting, environment);
}

}  // namespace

int RunVorkCommand(std::span<const std::string> args, CliEnvironment& environment) {
    const std::vector<VorkRequest> samples = ParseVorkSamples(args);
    // A single sample gets no heading or closing count, and its status is returned unchanged.
    if (samples.size() == 1) return ConvertSample(samples.front(), environment);
    // One sample after another, each on all the threads, each exactly as a run of its own: its
    // protocol printed in turn, its summary on standard error after a line that names it.
    std::size_t clean = 0, withErrors = 0;
    int worst = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        environment.err << "veldranox-cli: sample " << i + 1 << " of " << samples.size() << ": "
                        << samples[i].dataFiles.front() << '\n';
        const int status = ConvertSample(samples[i], environment);
        // An interrupt stops the samples not begun too.
        if (status > ExitToolFailure) return status;
        if (status == 0) ++clean;
        if (status == ExitErrorEvents) ++withErrors;
        // A nonzero status other than ExitToolFailure counts as ExitErrorEvents here, so a 2 from
        // ConvertSample is not passed on as such by this rule. The run returns 0 only if each
        // sample did.
        if (status != 0)
            worst = std::max(worst, status == ExitToolFailure ? status : ExitErrorEvents);
    }
    // Samples that are neither clean nor with error events count as not converted: of three with
    // one of each kind, 3 - 1 - 1 = 1.
    environment.err << "veldranox-cli: " << samples.size() << " samples: " << clean
                    << " converted without error events, " << withErrors << " with error events, "
                    << samples.size() - clean - withErrors << " not converted\n";
    return worst;
}

}  // namespace vdx::cli
