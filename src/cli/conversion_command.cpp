// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/conversion_command.h"

#include "cli/cli_options.h"
#include "cli/run_summary.h"
#include "core/run.h"
#include "instruments/instrument_registry.h"

namespace vdx::cli {

int RunConversionCommand(DiffractometerKind kind, ConversionSettings& settings,
                         const std::vector<std::string>& dataFiles,
                         const std::optional<std::string>& outputFolder, ProtocolPrinting printing,
                         CliEnvironment& environment) {
    if (!MakeOutputFolder(outputFolder, environment.err)) return 2;
    RunMemory memory;
    CliHost host(environment, dataFiles, outputFolder);
    const RunOutcome outcome = RunConversionOf(kind, settings, memory, host);
    host.EndProgressLine();
    // A refused run has no protocol and no summary of its own.
    if (!outcome.refusal.empty()) return ExitStatusOf(outcome, environment);
    if (PrintsProtocol(printing, environment.outputOnTerminal)) {
        PrintProtocol(environment.out, memory.protocol);
    }
    const int status = ExitStatusOf(outcome, environment);
    PrintRunSummary(environment.err, outcome, settings);
    return status;
}

}  // namespace vdx::cli
