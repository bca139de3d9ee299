// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "instruments/conversion_settings.h"

// Option parsing shared by the subcommands of veldranox-cli. Every bad option is a UsageError
// whose message the tool prints before exiting with status 2, before anything is read or
// written.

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

struct OptionRule {
    std::string_view name;   // "--output"
    std::string_view alias;  // "-o", or empty
    bool takesValue = false;
    std::function<void(const std::string& value)> apply;
};

// Applies the options in `args` ("--name value", "--name=value" or "-o value", in any order
// among the operands) and returns the operands in order. "--" ends the options.
std::vector<std::string> ParseOptions(std::span<const std::string> args,
                                      std::span<const OptionRule> rules);

// A whole number within `range` given to `option`.
std::int32_t IntegerInRange(std::string_view option, const std::string& value, IntegerRange range);

// "LEFT<separator>RIGHT" with both sides non-empty.
std::pair<std::string, std::string> SplitPair(std::string_view option, const std::string& value,
                                              char separator);

// What a path given on the command line must name. A VORK spectrum file is also found under a
// name that differs only in letter case, as the conversion finds the files of a sample.
enum class PathKind { File, VorkSpectrumFile, Folder };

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
std::string ExistingPath(std::string_view what, const std::string& path, PathKind kind);

// The options that several commands share, each defined here once.
// -o DIR, --output DIR: the output folder, checked by ResolveOutputFolder and made by
// MakeOutputFolder.
OptionRule OutputOption(std::optional<std::string>& folder);
// --no-protocol-file: VELDRANOX_protocol.txt is not written.
OptionRule NoProtocolFileOption(bool& makeProtocolFile);
// -h, --help: the command's help instead of the command (throws HelpRequested).
OptionRule HelpOption();
// Whether a run prints its protocol on standard output. By default it does where standard
// output is not a terminal (a file, a pipe, a script's capture: as it always did), and a
// person at a terminal sees the progress line and the summary instead.
enum class ProtocolPrinting { UnlessTerminal, Always, Never };
[[nodiscard]] bool PrintsProtocol(ProtocolPrinting printing, bool outputOnTerminal);
// -q, --quiet: the protocol is not printed (the protocol file is written all the same).
OptionRule QuietOption(ProtocolPrinting& printing);
// -v, --print-protocol: the protocol is printed, on a terminal too. The later of the two wins.
OptionRule PrintProtocolOption(ProtocolPrinting& printing);
// --multiplier M: the intensity multiplier of the vanadium normalisation (MultiplierRange).
OptionRule MultiplierOption(std::function<void(std::int32_t multiplier)> apply);

// Makes a given output folder absolute; refused when it names something other than a folder.
// A folder that does not exist yet is made by MakeOutputFolder, once the command has passed
// all its checks.
void ResolveOutputFolder(std::optional<std::string>& folder);

// Creates a given output folder that does not exist, with its parents, and notes on `err` that
// it did. Returns false after saying why when it cannot.
[[nodiscard]] bool MakeOutputFolder(const std::optional<std::string>& folder, std::ostream& err);

}  // namespace vdx::cli
