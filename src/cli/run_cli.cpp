// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <new>
#include <ostream>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "notice/program_notice.h"

namespace vdx::cli {

namespace {

int RunCommand(std::span<const std::string> args, CliEnvironment& environment) {
    std::string_view command;
    try {
        if (args.empty())
            throw UsageError("a subcommand is needed: vork, helmi, sum, inspect or polefigure");
        command = args[0];
        std::span<const std::string> rest = args.subspan(1);
        if (command == "--help" || command == "-h") {
            environment.out << ToolHelp();
            return 0;
        }
        if (command == "--version") {
            environment.out << VersionNotice("veldranox-cli");
            return 0;
        }
        if (command == "vork") return RunVorkCommand(rest, environment);
        if (command == "helmi") return RunHelmiCommand(rest, environment);
        if (command == "sum") return RunSumCommand(rest, environment);
        if (command == "inspect") return RunInspectCommand(rest, environment);
        if (command == "polefigure") return RunPoleFigureCommand(rest, environment);
        throw UsageError("unknown subcommand '" + std::string(command) + "'");
    } catch (const HelpRequested&) {
        environment.out << CommandHelp(command);
        return 0;
    } catch (const UsageError& error) {
        environment.err << "veldranox-cli: " << error.what() << '\n'
                        << "Try 'veldranox-cli --help' for more information.\n";
        return 2;
    } catch (const ParameterError& error) {
        environment.err << "veldranox-cli: " << error.what() << '\n'
                        << "Try 'veldranox-cli --help' for more information.\n";
        return 2;
    } catch (const std::bad_alloc&) {
        // A run reports its own lack of memory; this is one outside it (reading the inputs,
        // printing the protocol). The pieces are written as they are: nothing is allocated.
        environment.err << "veldranox-cli: Out of memory while running the command " << command
                        << ": it was stopped.\n";
        return ExitToolFailure;
    }
}

}  // namespace

int RunCli(std::span<const std::string> args, CliEnvironment& environment) {
    int status = RunCommand(args, environment);
    // What standard output did not take (a full disk behind it) is lost for the user.
    if (!environment.out.flush()) {
        environment.err << "veldranox-cli: standard output could not be written\n";
        status = ExitToolFailure;
    }
    return status;
}

}  // namespace vdx::cli
