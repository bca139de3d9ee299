// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/interruption.h"
#include "cli/terminal.h"
#include "core/platform_files.h"
#include "core/system_locale.h"

int main(int argc, char** argv) {
    vdx::platform::PrepareSignalsForFileFaults();
    std::ios::sync_with_stdio(false);
    const vdx::cli::Utf8Console console;
    const std::vector<std::string> args = vdx::cli::ProgramArguments(argc, argv);
    vdx::cli::CliEnvironment environment{std::cout,
                                         std::cerr,
                                         vdx::LocalTimeText,
                                         vdx::LocalDateText,
                                         vdx::LocaleDecimalSeparator(),
                                         vdx::cli::StandardErrorIsTerminal(),
                                         vdx::cli::StandardOutputIsTerminal()};
    vdx::cli::Interruption interruption;
    const vdx::cli::InterruptHandlers handlers(interruption);
    environment.interruption = &interruption;
    return vdx::cli::RunCli(args, environment);
}
