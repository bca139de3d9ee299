#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "core/settings.h"

// The end that the conversion commands (vork, helmi) share, once their options have been
// applied to the settings as the set-up dialogs' Apply does.

namespace vdx::cli {

// Selects `kind` as the main window's selector does, runs the conversion on `dataFiles` into
// `outputFolder` (nothing: the data file's folder; made when missing), prints the protocol and
// returns the exit status.
int RunConversionCommand(DiffractometerKind kind, ConversionSettings& settings,
                         const std::vector<std::string>& dataFiles,
                         const std::optional<std::string>& outputFolder,
                         CliEnvironment& environment);

}  // namespace vdx::cli
