// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/parameter_table.h"

// What the subcommands of veldranox-cli share: the refusal of a bad option (a UsageError,
// whose message the tool prints before exiting with status 2, before anything is read or
// written), the run's own options and the checks of the paths given.

namespace vdx::cli {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown by a command's --help (-h): the command's help is printed instead of running it.
class HelpRequested : public std::exception {
  public:
    const char* what() const noexcept override { return "help requested"; }
};

// What a path given on the command line must name. A VORK spectrum file is also found under a
// name that differs only in letter case, as the conversion finds the files of a sample.
// ReadOnceFile is a file read once to its end, where "-" stands for standard input.
enum class PathKind { File, ReadOnceFile, VorkSpectrumFile, Folder };

// "-", given for a file that is read once: standard input.
inline constexpr std::string_view StandardInputName = "-";

// A named file or folder that is missing or of the other kind: a usage error whose kind the
// Python module tells apart, as Python tells FileNotFoundError from NotADirectoryError.
class PathError : public UsageError {
  public:
    enum class Problem { Unusable, Missing, Folder, NotFolder };
    PathError(const std::string& message, Problem problem)
        : UsageError(message), problem_(problem) {}
    Problem problem() const { return problem_; }

  private:
    Problem problem_;
};

// The path made absolute, as a file dialog returns it (for a spectrum file found whatever its
// letter case, its name on disk); refused (PathError) when it does not exist or is not of
// `kind`.
// "-" for a ReadOnceFile is the system's name of standard input; where the system has none it
// is refused.
std::string ExistingPath(std::string_view what, const std::string& path, PathKind kind);

// Whether a run prints its protocol on standard output. By default it does where standard
// output is not a terminal (a file, a pipe, a script's capture: as it always did), and a
// person at a terminal sees the progress line and the summary instead.
enum class ProtocolPrinting { UnlessTerminal, Always, Never };
[[nodiscard]] bool PrintsProtocol(ProtocolPrinting printing, bool outputOnTerminal);

// What the run's own options set: where the files go, whether the protocol is printed (-q,
// -v: the later of the two wins) and whether it is written as its file.
struct RunOptions {
    std::optional<std::string> outputFolder;
    ProtocolPrinting protocolPrinting = ProtocolPrinting::UnlessTerminal;
    bool makeProtocolFile = true;
    std::optional<char> decimalSeparator;  // --decimal-separator, instead of the system's
};

// What a number that did not read says about the separator it was read with, one line in
// parentheses naming the option that chooses the other: `given` when it came from
// --decimal-separator, else it is the system's.
std::string DecimalSeparatorNote(char separator, bool given);

// -o/--output DIR, --no-protocol-file, -q/--quiet, -v/--print-protocol, --decimal-separator C
// and -h/--help of the conversion commands. The output folder is checked by ResolveOutputFolder and
// made by MakeOutputFolder.
std::span<const Parameter<RunOptions>> ConversionRunParameters();
// -o/--output DIR (default: sample 1's folder), -q, -v, --decimal-separator C and -h of the
// sum command, whose
// listing of the files written stands for the protocol.
std::span<const Parameter<RunOptions>> SumRunParameters();
// -h/--help: the command's help instead of the command (throws HelpRequested).
const Parameter<RunOptions>& HelpParameter();

// Makes a given output folder absolute; refused when it names something other than a folder.
// A folder that does not exist yet is made by MakeOutputFolder, once the command has passed
// all its checks.
void ResolveOutputFolder(std::optional<std::string>& folder);

// Creates a given output folder that does not exist, with its parents, and notes on `err` that
// it did. Returns false after saying why when it cannot.
[[nodiscard]] bool MakeOutputFolder(const std::optional<std::string>& folder, std::ostream& err);

}  // namespace vdx::cli
