// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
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
#include "helmi/helmi_setup.h"
#include "helmi/helmi_vanadium.h"
#include "instruments/conversion_settings.h"
#include "instruments/instrument_registry.h"

namespace vdx::cli {

void AddHelmiOptions(OptionSet& options, HelmiRequest& request) {
    options.Add(ConversionRunParameters(), static_cast<RunOptions&>(request));
    options.Add(HelmiParameters(), static_cast<HelmiOptions&>(request));
}

void FinishHelmiRequest(HelmiRequest& request, std::vector<std::string> operands) {
    request.dataFiles = std::move(operands);
    if (request.vanadiumFiles.size() > static_cast<std::size_t>(HelmiFileLetterTotal)) {
        throw UsageError("at most 15 --vanadium files can be given");
    }
    if (const std::optional<std::size_t> i = VanadiumChoiceWithoutFile(request)) {
        throw UsageError("--vanadium-of " + request.vanadiumOfTexts[*i] +
                         (request.vanadiumFiles.empty()
                              ? std::string(": no --vanadium file is given")
                              : ": N must index the --vanadium files, 0 to " +
                                    std::to_string(request.vanadiumFiles.size() - 1)));
    }
    if (request.dataFiles.empty()) throw UsageError("helmi needs at least one DATAFILE");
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

namespace {

// A vanadium file given for the run that no letter's files are normalised to (its name ends in
// no data-file letter, and no --vanadium-of names it) is said before the run: the user gave it
// for a reason.
void TellUnusedVanadiumFiles(std::ostream& err, const HelmiRequest& request,
                             const HelmiSettings& settings) {
    if (!settings.normalizeSpectra) return;
    for (const std::string& file : request.vanadiumFiles) {
        bool used = false;
        for (std::size_t letter = 0; letter < HelmiFileLetterTotal && !used; ++letter) {
            const std::string* path = UsableVanadiumFile(settings, letter);
            used = path != nullptr && *path == file;
        }
        if (!used) {
            err << "veldranox-cli: the vanadium file " << file
                << " is used by no letter: its name ends in no data-file letter; assign it with "
                   "--vanadium-of L=N\n";
        }
    }
}

// Normalisation is on by default; without a vanadium spectrum for any letter the run writes
// unnormalised files with no error event, which the user would not expect from "YES".
void TellNoVanadiumSpectrum(std::ostream& err, const HelmiSettings& settings) {
    if (!settings.normalizeSpectra) return;
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
        if (UsableVanadiumFile(settings, letter) != nullptr) return;
    }
    err << "veldranox-cli: normalisation is on, but no letter has a vanadium spectrum: the data "
           "files are written unnormalised (give --vanadium FILE, or --no-normalize)\n";
}

// A vanadium file that is not one spectrum's size is refused by the run, which then writes the
// letter's files unnormalised: told before the run, as the set-up dialog tells it on choosing.
void TellRefusedVanadiumFiles(std::ostream& err, const ConversionSettings& settings) {
    // The spectrum's size is HELMI's, which the run takes on when it starts.
    ConversionSettings helmiValues = settings;
    (void)ApplyDiffractometerSelection(helmiValues, DiffractometerKind::Helmi);
    std::vector<std::string> told;
    for (std::size_t letter = 0; letter < HelmiFileLetterTotal; ++letter) {
        const std::string* file = UsableVanadiumFile(settings.helmi, letter);
        if (file == nullptr || std::find(told.begin(), told.end(), *file) != told.end()) continue;
        told.push_back(*file);
        if (const Result<void> usable = CheckSetupVanadium(*file, helmiValues); !usable) {
            err << "veldranox-cli: " << usable.failure().message << "; its letter's files are "
                << "written unnormalised\n";
        }
    }
}

}  // namespace

int RunHelmiCommand(std::span<const std::string> args, CliEnvironment& environment) {
    HelmiRequest request = ParseHelmiArguments(args);
    ConversionSettings settings;
    if (!ApplyHelmiRequest(settings, request, environment.err)) return 2;
    if (request.decimalSeparator) environment.decimalSeparator = *request.decimalSeparator;
    TellUnusedVanadiumFiles(environment.err, request, settings.helmi);
    TellNoVanadiumSpectrum(environment.err, settings.helmi);
    TellRefusedVanadiumFiles(environment.err, settings);
    return RunConversionCommand(DiffractometerKind::Helmi, settings, request.dataFiles,
                                request.outputFolder, request.protocolPrinting, environment);
}

}  // namespace vdx::cli
