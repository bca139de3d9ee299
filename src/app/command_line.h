// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The desktop program's command line. It takes no files and no settings: the program starts
// with the defaults every time. --help and --version are answered on the terminal before the
// window system is touched, so they work without a display (over ssh, in a package's checks).

namespace vdx {

// Prints the help or the version notice when the command line asks for one and returns the exit
// status; returns nothing when the program is to open its window. Call before the application
// object exists.
std::optional<int> AnswerOnTerminal(int argc, char** argv);

// Refuses what is left of the command line once the application object has taken Qt's own
// options (-style, -platform, ...): a message on standard error and exit status 2, or nothing
// when the line is empty. Answers --help-all, which lists those options too.
std::optional<int> RefuseUnknownArguments();

}  // namespace vdx
