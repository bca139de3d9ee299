// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <optional>
#include <ostream>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/system_paths.h"
#include "sum/sum_inputs.h"
#include "sum/sum_options_setup.h"
#include "sum/summation.h"
#include "vork/byte_order_hint.h"
#include "vork/vork_options_setup.h"

namespace vdx::cli {

namespace {

// Carries out the sum command, from its arguments to its exit status. Parsing yields a request
// whose combinations of options have been checked and whose input paths have been resolved; the
// request then selects the inputs, and these are summed into a result. The command reports that
// result on standard error, with a shorter form for scripts on standard output. Samples are
// numbered from 1 for the user and in SampleOf, but from 0 in the arrays of the request and the
// result, so every loop has to keep to one of the two.
std::string SampleText(std::size_t index) {
    return IntegerText(static_cast<int>(index) + 1);
}

// Puts the option's name before the reason, so that the user sees which argument was refused.
void CheckName(const std::string& name) {
    if (const Result<void> usable = CheckSumName(name); !usable) {
        throw UsageError("--name " + usable.failure().message);
    }
}

}  // namespace

// Reads the options into one request and throws UsageError at the first combination that does not
// hold. The checks between options come before the input paths are looked up, so a contradictory
// command line is reported as such even when its files are missing too.
SumRequest ParseSumArguments(std::span<const std::string> args) {
    SumRequest request;
    OptionSet options;
    // A reference to the base part, so the run options end up in the same request as the sum
    // options.
    RunOptions& run = request;
    options.Add(SumParameters(), static_cast<SumOptions&>(request));
    options.Add(SumRunParameters(), run);
    std::vector<std::string> operands = ParseCommandLine(args, options);
    if (!operands.empty()) {
        throw UsageError("sum takes no operands ('" + operands.front() +
                         "'); give the samples with --sample N=FILE");
    }
    if (!request.dataFiles[0]) {
        throw UsageError("sum needs sample 1: --sample 1=FILE (any spectrum file of it)");
    }
    CheckName(request.name);
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        const bool selected = request.dataFiles[i].has_value();
        // An option for a sample that was not selected would otherwise have no effect without a
        // word. With --rotate for sample 2 but no --sample 2=FILE, the message names the option
        // and the sample.
        auto refuseWithout = [&](bool given, std::string_view option) {
            if (given && !selected) {
                throw UsageError(std::string(option) + " " + SampleText(i) +
                                 " is given, but sample " + SampleText(i) + " has no --sample " +
                                 SampleText(i) + "=FILE");
            }
        };
        refuseWithout(request.monitorFiles[i].has_value(), "--monitors");
        refuseWithout(request.coefficientsFiles[i].has_value(), "--coefficients");
        refuseWithout(request.prepared[i], "--prepared");
        refuseWithout(request.rotations[i].has_value(), "--rotate");
    }
    // Standard input can be read once.
    std::size_t fromStandardInput = 0;
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        // An option that was not given compares unequal to the name, and each match adds 1.
        // Monitors and coefficients both read from standard input make 2, even for the same
        // sample, and are refused below.
        fromStandardInput += request.monitorFiles[i] == StandardInputName;
        fromStandardInput += request.coefficientsFiles[i] == StandardInputName;
    }
    if (fromStandardInput > 1) {
        throw UsageError("only one file can be read from standard input (-)");
    }
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        const std::string which = " of sample " + SampleText(i);
        // Taken by reference, so that the path ExistingPath returns replaces the one the user
        // typed. Files that were not given stay unset.
        auto& data = request.dataFiles[i];
        if (data) data = ExistingPath("data file" + which, *data, PathKind::VorkSpectrumFile);
        auto& monitors = request.monitorFiles[i];
        if (monitors)
            monitors = ExistingPath("monitor file" + which, *monitors, PathKind::ReadOnceFile);
        auto& coefficients = request.coefficientsFiles[i];
        if (coefficients) {
            coefficients = ExistingPath("detector coefficients file" + which, *coefficients,
                                        PathKind::ReadOnceFile);
        }
    }
    ResolveOutputFolder(request.outputFolder);
    return request;
}

// Prints the reason itself when the selection fails, so the caller only has to return its status.
bool SelectSumInputs(SumInputs& inputs, const SumRequest& request, char systemSeparator,
                     std::ostream& err) {
    const Result<void> selected =
        SelectSumOptions(inputs, request, request.outputFolder, request.decimalSeparator,
                         systemSeparator, ToolMessages(err));
    if (!selected) err << selected.failure().message << '\n';
    return static_cast<bool>(selected);
}

namespace {

// A hint for each sample whose files looked read in the wrong byte order as the summation
// read them, naming the option to sum them with. The sum has gone on all the same.
void PrintByteOrderHints(std::ostream& err, const SumResult& result, const SumRequest& request) {
    // The kind each sample was read as, which decides both the other kind named and the advice.
    // For sample 2 read as prepared, the hint says to leave out --prepared 2.
    const std::array<SumFileKind, SumSampleCount> kinds = KindsOf(request);
    for (std::size_t i = 0; i < SumSampleCount; ++i) {
        if (JudgeByteOrder(result.byteOrder[i]) != ByteOrderVerdict::LooksSwapped) continue;
        const SumFileKind kind = kinds[i];
        err << "veldranox-cli: hint: the spectra of sample " << SampleText(i) << " look like "
            << VorkFileKind(OtherByteOrder(kind)) << " files; to sum them as such, "
            << (kind == SumFileKind::Prepared ? "leave out" : "give") << " --prepared "
            << SampleText(i) << '\n';
    }
}

}  // namespace

SumResult SumUpRequest(SumInputs& inputs, const SumRequest& request, ProgressSink& progress,
                       const Cancellation* cancellation) {
    return SumUpOptions(inputs, request, progress, cancellation);
}

// Checks first, then sums, then reports. Refusals before the summation return at once; after it,
// the status is gathered while the messages are printed, and a later case replaces the status of
// an earlier one. Usage errors from parsing pass up to RunCommand.
int RunSumCommand(std::span<const std::string> args, CliEnvironment& environment) {
    SumRequest request = ParseSumArguments(args);
    SumInputs inputs;
    if (!SelectSumInputs(inputs, request, environment.decimalSeparator, environment.err)) {
        return 2;
    }
    for (int sample = 1; sample <= SumSampleCount; ++sample) {
        const SumSampleInput& input = SampleOf(inputs, sample);
        // Samples that are not in use, or that have no monitor file, have no counts to miss.
        if (input.dataFile.empty() || input.monitorFile.empty()) continue;
        // Every position counts: a rotation brings any of them to the output.
        SayMissingMonitorCounts(
            ToolMessages(environment.err),
            "the monitor file of sample " + IntegerText(sample) + " (" + input.monitorFile + ")",
            input.monitorPositionsFound, 0, PositionCount - 1);
    }
    // Comes before the folder is made and the summation starts, so a refused run creates no folder
    // and writes no sums.
    if (const Result<void> safe = CheckOutputOverwrite(inputs, request.name); !safe) {
        environment.err << "veldranox-cli: " << safe.failure().message << '\n';
        return 2;
    }
    if (!MakeOutputFolder(request.outputFolder, environment.err)) return 2;

    SumResult result;
    {
        // The progress line is ended before the results are printed.
        TerminalProgress progress(environment.err, environment.progressOnTerminal);
        // Without an interruption in the environment the summation gets a null pointer and cannot
        // be cancelled from here.
        const Cancellation* cancellation =
            environment.interruption != nullptr ? &environment.interruption->cancellation : nullptr;
        result = SumUpRequest(inputs, request, progress, cancellation);
    }
    // A sum that never ran has nothing to report, so the command ends here. One that ran and then
    // failed goes on below, because files may have been written before the failure.
    if (!result.ran) {
        environment.err << "veldranox-cli: " << result.refusal << '\n';
        return ExitUsage;
    }
    // Ahead of the figures, which a wrong byte order makes meaningless.
    PrintByteOrderHints(environment.err, result, request);
    int status = 0;
    if (!result.failure.empty()) {
        environment.err << "veldranox-cli: " << result.failure << '\n';
        status = ExitToolFailure;
    }

    // The count on standard output for scripts, as ever, and in the summary on standard error.
    const std::string folder = result.outputFolder.empty() ? "." : result.outputFolder;
    const std::string written =
        CountedText(result.FilesWritten(), "summed file", "summed files") + " written to " + folder;
    // Only standard output depends on the protocol choice and on whether it is a terminal. The
    // same line and the partial sums go to standard error in any case.
    if (PrintsProtocol(request.protocolPrinting, environment.outputOnTerminal)) {
        environment.out << written << '\n';
        // A script finds the sums that hold fewer samples than the others, one a line.
        for (const std::string& line : PartialSumLines(result)) {
            environment.out << "partial: " << line << '\n';
        }
    }
    environment.err << "veldranox-cli: " << written << '\n';
    if (result.folderUnlocked) {
        environment.err << "veldranox-cli: " << FolderNotLockedMessage(folder) << '\n';
    }
    if (!result.partialFiles.empty()) {
        environment.err << "veldranox-cli: " << PartialSumsMessage(result) << ":\n";
        for (const std::string& line : PartialSumLines(result)) {
            environment.err << "  " << line << '\n';
        }
    }
    if (result.protocolFileFailed) {
        environment.err << "veldranox-cli: the summation's protocol "
                        << SumProtocolFileName(result.outputName) << " could not be written to "
                        << folder << '\n';
        status = ExitErrorEvents;
    }
    if (!result.foundUnderOtherCase.empty()) {
        environment.err << "veldranox-cli: " << OtherCaseMessage(result) << '\n';
    }
    // The files that are missing from the output are listed first, then the inputs that could not
    // be read.
    if (!result.filesNotWritten.empty()) {
        environment.err << "veldranox-cli: " << UnwrittenFilesMessage(result) << '\n';
        for (const std::string& name : result.filesNotWritten) {
            environment.err << "  " << name << '\n';
        }
        for (const std::string& input : result.inputsNotRead) {
            environment.err << "veldranox-cli: could not read " << input << '\n';
        }
        status = ExitErrorEvents;
    }
    // Once, for the summed files and the protocol alike: the first failure's reason.
    if (!result.writeFailure.empty()) {
        environment.err << "veldranox-cli: files could not be written: " << result.writeFailure
                        << '\n';
    }
    // Said only when nothing else explains the empty output: no failure, no file that could not be
    // written and no cancellation.
    if (result.failure.empty() && result.FilesWritten() == 0 && result.filesNotWritten.empty() &&
        !result.cancelled) {
        environment.err << "veldranox-cli: no spectrum file of the samples was found, so "
                           "nothing was written\n";
        status = ExitErrorEvents;
    }
    // Tested last, so that the interruption's own status replaces those set above. The request may
    // also arrive once the last file is done, and then cancelled is false and the message says
    // that the summation had ended.
    if (environment.interruption != nullptr && environment.interruption->Requested()) {
        environment.err << "veldranox-cli: interrupted: "
                        << (result.cancelled ? "the summation stopped after the files in progress"
                                             : "the summation had ended")
                        << '\n';
        status = environment.interruption->ExitStatus();
    }
    environment.out.flush();
    return status;
}

}  // namespace vdx::cli
