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

#include "core/given_paths.h"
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

// Whether a run prints its protocol on standard output. By default it does where standard
// output is not a terminal (a file, a pipe, a script's capture: as it always did), and a
// person at a terminal sees the progress line and the summary instead.
enum class ProtocolPrinting { UnlessTerminal, Always, Never };
[[nodiscard]] bool PrintsProtocol(ProtocolPrinting printing, bool outputOnTerminal);

// What the run's own options set: where the files go, whether the protocol is printed (-q,
// -v: the later of the two wins) and whether it is written as its file.
struct RunOptions {
    std::optional<std::string> outputFolder;
    std::optional<std::string> outputPattern;  // vork's --sample-output, before {name} and {folder}
    ProtocolPrinting protocolPrinting = ProtocolPrinting::UnlessTerminal;
    bool makeProtocolFile = true;
    std::optional<char> decimalSeparator;  // --decimal-separator, instead of the system's
};

// -o/--output DIR, --no-protocol-file, -q/--quiet, -v/--print-protocol, --decimal-separator C
// and -h/--help of the conversion commands. The output folder is checked by ResolveOutputFolder
// and made by MakeOutputFolder.
std::span<const Parameter<RunOptions>> ConversionRunParameters();
// --sample-output PATTERN of vork: an output folder per sample, {name} and {folder} standing for
// each sample's name and its data file's folder.
std::span<const Parameter<RunOptions>> SampleOutputParameters();
// -o/--output DIR (default: sample 1's folder), -q, -v, --decimal-separator C and -h of the
// sum command, whose
// listing of the files written stands for the protocol.
std::span<const Parameter<RunOptions>> SumRunParameters();
// -h/--help: the command's help instead of the command (throws HelpRequested).
const Parameter<RunOptions>& HelpParameter();

// MakeOutputFolder, its note on `err` after the tool's name.
[[nodiscard]] bool MakeOutputFolder(const std::optional<std::string>& folder, std::ostream& err);

}  // namespace vdx::cli
