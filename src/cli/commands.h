// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

#include "cli/cli_host.h"

// The subcommands of veldranox-cli. Each takes the arguments after its name and returns the
// exit status: 0 without error events, 1 with them, 2 for a usage error or bad option value.

namespace vdx::cli {

int RunCli(std::span<const std::string> args, CliEnvironment& environment);

int RunVorkCommand(std::span<const std::string> args, CliEnvironment& environment);
int RunHelmiCommand(std::span<const std::string> args, CliEnvironment& environment);
int RunSumCommand(std::span<const std::string> args, CliEnvironment& environment);
int RunInspectCommand(std::span<const std::string> args, CliEnvironment& environment);
int RunPoleFigureCommand(std::span<const std::string> args, CliEnvironment& environment);

}  // namespace vdx::cli
