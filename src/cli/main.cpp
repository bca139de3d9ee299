// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/interruption.h"
#include "cli/terminal.h"
#include "core/platform_files.h"
#include "core/system_locale.h"

namespace {

constexpr std::string_view NoMemoryToStart =
    "veldranox-cli: Out of memory before the command could start: nothing was read or "
    "written.\n";

// Whether the process can have a little memory. Under a very tight limit (ulimit -v) even
// setting up the C++ streams fails, inside the standard library where no handler can catch it
// and the program would end by std::terminate; the tool says so and stops before that.
bool MemoryToStart() {
    constexpr std::size_t Probe = std::size_t{1} << 20;
    void* probe = std::malloc(Probe);
    // Through a volatile pointer, so that the compiler cannot leave the request out.
    void* volatile held = probe;
    std::free(held);
    return probe != nullptr;
}

int Main(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
    vdx::platform::PrepareSignalsForFileFaults();
    if (!MemoryToStart()) {
        vdx::cli::WriteStandardErrorDirectly(NoMemoryToStart);
        return vdx::cli::ExitToolFailure;
    }
    try {
        return Main(argc, argv);
    } catch (const std::bad_alloc&) {
        // Before the command's own handling of a lack of memory took over.
        vdx::cli::WriteStandardErrorDirectly(NoMemoryToStart);
        return vdx::cli::ExitToolFailure;
    }
}
