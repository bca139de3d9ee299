// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "core/run.h"
#include "instruments/conversion_settings.h"

// The end that the conversion commands (vork, helmi) share, once their options have been
// applied to the settings as the set-up dialogs' Apply does.

namespace vdx::cli {

// Runs (RunConversionOf, with the command line's host) the conversion on `dataFiles` into
// `outputFolder` (nothing: the data file's folder; made when missing), prints the protocol
// as `printing` and the terminal say, ends with the run's summary on standard error and
// returns the exit status.
int RunConversionCommand(DiffractometerKind kind, ConversionSettings& settings,
                         const std::vector<std::string>& dataFiles,
                         const std::optional<std::string>& outputFolder, ProtocolPrinting printing,
                         CliEnvironment& environment);

}  // namespace vdx::cli
