// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal.h"

#include <unistd.h>

namespace vdx::cli {

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) != 0;
}

void WriteStandardErrorDirectly(std::string_view text) noexcept {
    // Nothing is left to do when standard error is gone.
    const auto written = ::write(STDERR_FILENO, text.data(), text.size());
    static_cast<void>(written);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// The terminal takes the program's bytes as they are.
Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace vdx::cli
