// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/conversion_command.h"

#include <optional>

#include "cli/cli_options.h"
#include "cli/pipe_signal.h"
#include "cli/run_summary.h"
#include "core/run.h"
#include "instruments/instrument_registry.h"

namespace vdx::cli {

int RunConversionCommand(DiffractometerKind kind, ConversionSettings& settings,
                         const std::vector<std::string>& dataFiles,
                         const std::optional<std::string>& outputFolder, ProtocolPrinting printing,
                         CliEnvironment& environment) {
    if (!MakeOutputFolder(outputFolder, environment.err)) return 2;
    // The protocol goes to its file and to standard output line by line as the run appends
    // it; none of it is kept, so that a run of millions of lines needs no more memory than
    // any other.
    RunMemory memory;
    memory.protocol.KeepLines(false);
    const bool printed = PrintsProtocol(printing, environment.outputOnTerminal);
    std::optional<PipeSignalHeld> pipeSignalHeld;
    std::optional<ProtocolPrinter> printer;
    if (printed) {
        pipeSignalHeld.emplace();
        printer.emplace(environment.out);
    }
    // A progress line would stand in the middle of the protocol's lines on a terminal that
    // shows both; the lines passing by show the progress there.
    const bool progressLine =
        environment.progressOnTerminal && !(printed && environment.outputOnTerminal);
    CliHost host(environment, dataFiles, outputFolder, progressLine);
    RunOutcome outcome;
    {
        const PassingLinesOn toStandardOutput(memory.protocol, printer ? &*printer : nullptr);
        outcome = RunConversionOf(kind, settings, memory, host);
    }
    host.EndProgressLine();
    if (printer) printer->Finish();
    // Where the protocol's reader has gone, the tool ends here, its files and protocol file
    // written, as it did when the protocol was printed after the run.
    pipeSignalHeld.reset();
    // A refused run has no protocol and no summary of its own.
    if (!outcome.refusal.empty()) return ExitStatusOf(outcome, environment);
    const int status = ExitStatusOf(outcome, environment);
    PrintRunSummary(environment.err, outcome, settings);
    return status;
}

}  // namespace vdx::cli
