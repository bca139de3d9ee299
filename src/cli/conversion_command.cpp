#include "cli/conversion_command.h"

#include "cli/cli_options.h"
#include "core/parameter_summary.h"
#include "core/run.h"
#include "instruments/instrument_conversions.h"

namespace vdx::cli {

int RunConversionCommand(DiffractometerKind kind, ConversionSettings& settings,
                         const std::vector<std::string>& dataFiles,
                         const std::optional<std::string>& outputFolder,
                         CliEnvironment& environment) {
    if (!MakeOutputFolder(outputFolder, environment.err)) return 2;
    RunMemory memory;
    SelectDiffractometer(settings, memory, kind);
    const std::vector<std::string> summary = BuildParameterSummary(
        settings, CaptionOf(settings.diffractometer), CaptionOf(settings.vanadiumSpectrum));
    CliHost host(environment, dataFiles, outputFolder);
    const RunOutcome outcome =
        ConversionRun(InstrumentConversions(), settings, memory, summary, host);
    PrintProtocol(environment.out, memory.protocol);
    return ExitStatusOf(outcome, environment);
}

}  // namespace vdx::cli
