// SPDX-License-Identifier: GPL-3.0-or-later
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "cli/conversion_command.h"
#include "helmi/helmi_options_setup.h"
#include "instruments/conversion_settings.h"
#include "instruments/instrument_registry.h"

namespace vdx::cli {

// Carries a helmi command line from its arguments to a running conversion. The option rows write
// straight into one HelmiRequest during the parse; the finishing step then adds the operands,
// checks them against the options and resolves the paths, and only after that do the choices reach
// the settings. A bad combination found while finishing is thrown as a UsageError, whereas a
// refusal by the settings is written to the error stream and handed back as false. The inspect
// command uses the same steps up to the settings.
void AddHelmiOptions(OptionSet& options, HelmiRequest& request) {
    options.Add(ConversionRunParameters(), static_cast<RunOptions&>(request));
    options.Add(HelmiParameters(), static_cast<HelmiOptions&>(request));
}

void FinishHelmiRequest(HelmiRequest& request, std::vector<std::string> operands) {
    request.dataFiles = std::move(operands);
    // The 15 in the message is literal text and does not follow HelmiFileLetterTotal.
    if (request.vanadiumFiles.size() > static_cast<std::size_t>(HelmiFileLetterTotal)) {
        throw UsageError("at most 15 --vanadium files can be given");
    }
    // This needs the final number of vanadium files, so it can only run once the whole line is
    // parsed. With three files the message offers 0 to 2; the empty case has its own wording
    // because size() - 1 would wrap around there.
    if (const std::optional<std::size_t> i = VanadiumChoiceWithoutFile(request)) {
        throw UsageError("--vanadium-of " + request.vanadiumOfTexts[*i] +
                         (request.vanadiumFiles.empty()
                              ? std::string(": no --vanadium file is given")
                              : ": N must index the --vanadium files, 0 to " +
                                    std::to_string(request.vanadiumFiles.size() - 1)));
    }
    if (request.dataFiles.empty()) throw UsageError("helmi needs at least one DATAFILE");
    // Each path is replaced by what ExistingPath returns, so the later steps work with the checked
    // form and not with the operand as typed.
    for (std::string& file : request.dataFiles) {
        file = ExistingPath("data file", file, PathKind::File);
    }
    for (std::string& file : request.vanadiumFiles) {
        file = ExistingPath("vanadium file", file, PathKind::File);
    }
    if (request.scriptFile) {
        request.scriptFile =
            ExistingPath("script file", *request.scriptFile, PathKind::ReadOnceFile);
    }
    ResolveOutputFolder(request.outputFolder);
}

HelmiRequest ParseHelmiArguments(std::span<const std::string> args) {
    HelmiRequest request;
    OptionSet options;
    AddHelmiOptions(options, request);
    FinishHelmiRequest(request, ParseCommandLine(args, options));
    return request;
}

bool ApplyHelmiRequest(ConversionSettings& settings, const HelmiRequest& request,
                       std::ostream& err) {
    const Result<void> applied =
        ApplyHelmiOptions(settings, settings.helmi, request, request.makeProtocolFile);
    if (!applied) err << applied.failure().message << '\n';
    return static_cast<bool>(applied);
}

int RunHelmiCommand(std::span<const std::string> args, CliEnvironment& environment) {
    HelmiRequest request = ParseHelmiArguments(args);
    ConversionSettings settings;
    // Nothing has been converted yet, and 2 is the status the help gives for a bad option value.
    if (!ApplyHelmiRequest(settings, request, environment.err)) return 2;
    // Without the option the environment keeps the separator it came with; the change has to
    // precede the run, which receives this environment.
    if (request.decimalSeparator) environment.decimalSeparator = *request.decimalSeparator;
    SayVanadiumNotes(ToolMessages(environment.err), request, settings, settings.helmi);
    return RunConversionCommand(DiffractometerKind::Helmi, settings, request.dataFiles,
                                request.outputFolder, request.protocolPrinting, environment);
}

}  // namespace vdx::cli
