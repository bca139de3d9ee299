// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <array>
#include <optional>
#include <ostream>

namespace vdx::cli {

// Holds the run options of the command line as constant tables, in which each row pairs an
// option's description with a function that stores its value in RunOptions. Conversions and sums
// have tables of their own, which share setters and the Help row and are handed out as spans. What
// the setters stored is used afterwards: PrintsProtocol weighs the chosen printing against where
// standard output goes, so UnlessTerminal prints into a pipe or file but not on a terminal, and
// MakeOutputFolder prepares the folder.
bool PrintsProtocol(ProtocolPrinting printing, bool outputOnTerminal) {
    return printing == ProtocolPrinting::Always ||
           (printing == ProtocolPrinting::UnlessTerminal && !outputOnTerminal);
}

namespace {

using RunRow = Parameter<RunOptions>;

// Help stores nothing: its setter throws HelpRequested, so whoever applies the rows has to catch
// it, and the RunOptions may be only partly filled by then.
constexpr RunRow Help{
    {.name = "help", .shortName = 'h', .help = "print the command's help"},
    [](RunOptions&, std::string_view, const std::string&) { throw HelpRequested(); }};

// Never and Always write the same field, so the setter that runs last decides: -q followed by -v
// leaves Always.
void Never(RunOptions& o, std::string_view, const std::string&) {
    o.protocolPrinting = ProtocolPrinting::Never;
}

void Always(RunOptions& o, std::string_view, const std::string&) {
    o.protocolPrinting = ProtocolPrinting::Always;
}

// Only records the folder; nothing is created on disk until MakeOutputFolder is called with it.
void Output(RunOptions& o, std::string_view, const std::string& v) {
    o.outputFolder = v;
}

// Shared by both tables although the separator serves opposite ends: conversions show the
// protocol's numbers with it, sums read the coefficients files with it.
void DecimalSeparator(RunOptions& o, std::string_view option, const std::string& v) {
    o.decimalSeparator = DecimalSeparatorChoice(option, v);
}

// Rows without a kind and a value name are plain switches, and their setters ignore the value
// argument. Printing the protocol and writing its file are separate fields, so either can be
// turned off alone, or both together. A new row also needs the count in the array's type raised,
// or the initialiser no longer compiles.
constexpr std::array<RunRow, 6> ConversionRows = {{
    {{.name = "output",
      .shortName = 'o',
      .kind = ValueKind::Folder,
      .valueName = "DIR",
      .help = "output folder, made when missing\n(default: the data file's folder)",
      .manual = "Writes the output files into DIR. A folder that does not exist is created, and "
                "a note on standard error says so. The default is the folder of the (first) "
                "data file."},
     &Output},
    {{.name = "no-protocol-file",
      .help = "do not write VELDRANOX_protocol.txt",
      .manual = "Does not write the protocol file VELDRANOX_protocol.txt; the protocol is printed "
                "all the same."},
     [](RunOptions& o, std::string_view, const std::string&) { o.makeProtocolFile = false; }},
    {{.name = "quiet",
      .shortName = 'q',
      .help = "do not print the protocol (the protocol file is still written)",
      .manual = "Does not print the protocol; the protocol file is written all the same, and the "
                "summary on standard error says where."},
     &Never},
    {{.name = "print-protocol",
      .shortName = 'v',
      .help = "print the protocol on standard output, a terminal too",
      .manual = "Prints the protocol on standard output also when it is a terminal. Of -q and "
                "-v, the later one counts."},
     &Always},
    {{.name = "decimal-separator",
      .kind = ValueKind::Text,
      .valueName = "C",
      .help = "numbers in the protocol with C, '.' or ','\n(default: the system's decimal "
              "separator)",
      .manual = "Shows the numbers of the protocol (such as the monitor counts) with the decimal "
                "separator C, \".\" or \",\", instead of the system's (see ENVIRONMENT)."},
     &DecimalSeparator},
    Help,
}};

// Kept out of ConversionRows so that a command can offer the conversion options without this one.
// The setter stores the pattern as typed, with {name} and {folder} still in it. The text in
// excludes has to match the name of the output row in ConversionRows.
constexpr std::array<RunRow, 1> SampleOutputRows = {{
    {{.name = "sample-output",
      .kind = ValueKind::Folder,
      .valueName = "PATTERN",
      .help = "output folder of each sample, e.g. 'converted/{name}'\n{name}: the sample's "
              "name, {folder}: its data file's folder;\nboth stand in --monitors FILE too",
      .manual = "Converts each sample into a folder of its own: the folder is PATTERN with {name} "
                "replaced by the sample's name (steel of steel.A00) and {folder} by the folder of "
                "its data file, made when missing; {name} and {folder} stand in the --monitors "
                "FILE too, so that each sample reads the monitor counts beside it. Several "
                "samples must each get a folder of their own.",
      .excludes = "output"},
     [](RunOptions& o, std::string_view, const std::string& v) { o.outputPattern = v; }},
}};

// The same setters as for conversions, under texts of their own: here protocolPrinting governs the
// count of summed files. There is no row for makeProtocolFile, so a sum leaves that field at its
// default.
constexpr std::array<RunRow, 5> SumRows = {{
    {{.name = "output",
      .shortName = 'o',
      .kind = ValueKind::Folder,
      .valueName = "DIR",
      .help = "output folder, made when missing (default: sample 1's folder)",
      .manual = "Writes the summed sample into DIR (default: the folder of sample 1). A folder "
                "that does not exist is created, and a note on standard error says so."},
     &Output},
    {{.name = "quiet",
      .shortName = 'q',
      .help = "do not print the count of files on standard output",
      .manual = "Does not print the count of summed files on standard output; the summary on "
                "standard error gives it all the same."},
     &Never},
    {{.name = "print-protocol",
      .shortName = 'v',
      .help = "print it on standard output, a terminal too",
      .manual = "Prints the count on standard output also when it is a terminal (without either "
                "option it is printed when standard output is not a terminal)."},
     &Always},
    {{.name = "decimal-separator",
      .kind = ValueKind::Text,
      .valueName = "C",
      .help = "read the coefficients files' numbers with C, '.' or ','\n(default: the system's "
              "decimal separator)",
      .manual = "Reads the numbers of the detector coefficients files with the decimal separator "
                "C, \".\" or \",\", instead of the system's (see ENVIRONMENT), for a file "
                "written under another number format. A number that does not read is refused "
                "with a note that names the separator it was read with."},
     &DecimalSeparator},
    Help,
}};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run and callers
// may keep it.
std::span<const Parameter<RunOptions>> ConversionRunParameters() {
    return ConversionRows;
}

std::span<const Parameter<RunOptions>> SampleOutputParameters() {
    return SampleOutputRows;
}

std::span<const Parameter<RunOptions>> SumRunParameters() {
    return SumRows;
}

// The tables hold copies of this row, so recognise it by its name, not by its address.
const Parameter<RunOptions>& HelpParameter() {
    return Help;
}

// Success can carry a note too, such as that the folder was created, so a message on the error
// stream does not mean failure; only the returned bool tells. An empty note prints nothing. The
// call needs its vdx:: qualifier because this function hides the one of the same name there.
bool MakeOutputFolder(const std::optional<std::string>& folder, std::ostream& err) {
    const Result<std::string> made = vdx::MakeOutputFolder(folder);
    const std::string& note = made ? *made : made.failure().message;
    if (!note.empty()) err << "veldranox-cli: " << note << '\n';
    return static_cast<bool>(made);
}

}  // namespace vdx::cli
