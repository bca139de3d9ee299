// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Where a set-up step that reads the user's files (a monitor file, a script, coefficients)
// says the notes of what it found before a run (a count given twice, positions without one),
// one line each, and how its words speak: the failure it returns (core/result.h) speaks the
// same way. The lines that speak for the program begin with `speaker` (the command-line tool's
// "veldranox-cli: ", nothing in the Python module); the lines a set-up dialog's listing shows
// ("Protocol file read ERROR!!!") stand as they are. A line that tells the user which
// parameter to give names it as the caller spells it.

namespace vdx {

// How a parameter row is named to the user: its option on the command line, its keyword in
// Python (the name with "_" for "-").
enum class ParameterSpelling { CommandLine, Python };

struct SetupMessages {
    std::ostream& out;
    std::string_view speaker;
    ParameterSpelling spelling = ParameterSpelling::CommandLine;
    // What marks a line that warns, after the speaker: "warning: " among the tool's other lines
    // on standard error; nothing in Python, whose warnings carry their category.
    std::string_view warning = "warning: ";
};

// The row `name` ("decimal-separator") as `spelling` names it: "--decimal-separator" or
// "decimal_separator".
inline std::string SpelledParameter(ParameterSpelling spelling, std::string_view name) {
    if (spelling == ParameterSpelling::CommandLine) return "--" + std::string(name);
    std::string keyword(name);
    for (char& c : keyword) c = c == '-' ? '_' : c;
    return keyword;
}

// The row `name` given `value`: "--decimal-separator ," or "decimal_separator=','".
inline std::string SpelledChoice(ParameterSpelling spelling, std::string_view name,
                                 std::string_view value) {
    return SpelledParameter(spelling, name) + (spelling == ParameterSpelling::CommandLine
                                                   ? " " + std::string(value)
                                                   : "='" + std::string(value) + "'");
}

// The flag row `name` given: "--no-normalize", or the keyword that gives it in Python,
// "normalize=False" (a "no-..." row is the keyword without "no-", False).
inline std::string SpelledFlag(ParameterSpelling spelling, std::string_view name) {
    if (spelling == ParameterSpelling::CommandLine) return "--" + std::string(name);
    if (name.starts_with("no-")) return SpelledParameter(spelling, name.substr(3)) + "=False";
    return SpelledParameter(spelling, name) + "=True";
}

// The row `name` with a placeholder for its value: "--vanadium FILE" or "vanadium=FILE".
inline std::string SpelledPlaceholder(ParameterSpelling spelling, std::string_view name,
                                      std::string_view value) {
    return SpelledParameter(spelling, name) +
           (spelling == ParameterSpelling::CommandLine ? " " : "=") + std::string(value);
}

// Starts a line that speaks for the program.
inline std::ostream& Say(const SetupMessages& messages) {
    return messages.out << messages.speaker;
}

}  // namespace vdx
