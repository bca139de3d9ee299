// SPDX-License-Identifier: GPL-3.0-or-later
#include <ostream>
#include <string>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/command_requests.h"
#include "cli/commands.h"
#include "cli/conversion_command.h"
#include "core/files.h"
#include "core/numbers.h"
#include "instruments/conversion_settings.h"
#include "vork/byte_order_hint.h"
#include "vork/sample_inspection.h"
#include "vork/spectrum_file.h"
#include "vork/vork_options_setup.h"
#include "vork/vork_setup.h"

namespace vdx::cli {

void AddVorkOptions(OptionSet& options, VorkRequest& request, bool ownOutput) {
    RunOptions& run = request;
    for (const Parameter<RunOptions>& row : ConversionRunParameters()) {
        if (ownOutput && row.info.name == "output") continue;
        options.Add(row, run);
    }
    options.Add(VorkParameters(), static_cast<VorkOptions&>(request));
}

void FinishVorkRequest(VorkRequest& request, std::vector<std::string> operands) {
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

bool ApplyVorkRequest(ConversionSettings& settings, const VorkRequest& request, std::ostream& err) {
    return ApplyVorkOptions(settings, settings.vork, request, ToolMessages(err));
}

int RunVorkCommand(std::span<const std::string> args, CliEnvironment& environment) {
    const VorkRequest request = ParseVorkArguments(args);
    ConversionSettings settings;
    if (!ApplyVorkRequest(settings, request, environment.err)) return 2;
    if (request.decimalSeparator) environment.decimalSeparator = *request.decimalSeparator;
    // Before anything is written: the run goes on as asked, but the user learns of a likely
    // wrong byte order before 1368 files of it stand in the folder.
    if (!request.dataFiles.empty()) {
        const ByteOrderTally look =
            LookAtVorkByteOrder(request.dataFiles.front(), settings, settings.vork);
        if (JudgeByteOrder(look) == ByteOrderVerdict::LooksSwapped) {
            const VorkByteOrder chosen = ByteOrderOf(settings.vork);
            std::string finding = SwappedByteOrderFinding(chosen);
            finding[0] = 't';  // "The spectra ...", within a line
            environment.err << "veldranox-cli: warning: " << finding << " (" << look.flaggedAsChosen
                            << " of " << look.files
                            << " files looked at have counts above 32767); converting as asked"
                            << (chosen == VorkByteOrder::Original ? ", give --prepared"
                                                                  : ", leave out --prepared")
                            << " to read them as such\n";
        }
    }
    return RunConversionCommand(DiffractometerKind::VorkBefore2011, settings, request.dataFiles,
                                request.outputFolder, request.protocolPrinting, environment);
}

}  // namespace vdx::cli
