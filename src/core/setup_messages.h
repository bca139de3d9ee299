// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string_view>

// Where a set-up step that reads the user's files (a monitor file, a script, coefficients)
// says what it found before a run, one line each. The lines that speak for the program begin
// with `speaker` (the command-line tool's "veldranox-cli: ", nothing in the Python module);
// the lines a set-up dialog's listing shows ("Protocol file read ERROR!!!") stand as they are.

namespace vdx {

struct SetupMessages {
    std::ostream& out;
    std::string_view speaker;
};

// Starts a line that speaks for the program.
inline std::ostream& Say(const SetupMessages& messages) {
    return messages.out << messages.speaker;
}

}  // namespace vdx
