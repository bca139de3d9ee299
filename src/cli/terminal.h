// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the command-line tool needs of the terminal it runs in, one file per system
// (terminal.cpp, terminal_windows.cpp).

namespace vdx::cli {

// Whether standard error is an interactive terminal (a progress line is drawn only there).
bool StandardErrorIsTerminal();
// Whether standard output is an interactive terminal (the protocol is printed only elsewhere,
// unless asked for).
bool StandardOutputIsTerminal();

// Writes `text` to standard error straight through the system, needing no memory: for when
// memory is too short even for the C++ streams.
void WriteStandardErrorDirectly(std::string_view text) noexcept;

// The program's arguments after its own name, as UTF-8 texts. On Windows they are read from
// the system's wide-character command line: `argv` holds them in the ANSI code page there,
// which loses every character beyond it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// While it lives, a console shows the program's UTF-8 output as such (Windows, whose console
// shows its own code page otherwise; elsewhere it does nothing). Output into a file or pipe
// is the same bytes on every system.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

  private:
    [[maybe_unused]] unsigned previousCodePage_ = 0;  // Windows only; 0: left as it was
};

}  // namespace vdx::cli
