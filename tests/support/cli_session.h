// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

// Runs veldranox-cli in-process with captured output and a fixed clock, for the suites that
// link the command library.

namespace vdx::test {

struct CliSession {
    std::ostringstream out, err;
    cli::CliEnvironment environment{
        out, err,  [] { return std::string("10:00:00"); }, [] { return std::string("01.02.2026"); },
        '.', false};
    int Run(std::vector<std::string> args) { return cli::RunCli(args, environment); }
};

}  // namespace vdx::test
