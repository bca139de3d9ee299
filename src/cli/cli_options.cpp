// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/files.h"
#include "core/paths.h"
#include "core/system_paths.h"

namespace vdx::cli {

std::string ExistingPath(std::string_view what, const std::string& path, PathKind kind) {
    using Problem = PathError::Problem;
    auto refuse = [&](std::string_view reason, Problem problem) {
        throw PathError(std::string(what) + " '" + path + "' " + std::string(reason), problem);
    };
    if (path == StandardInputName && kind == PathKind::ReadOnceFile) {
#ifdef _WIN32
        throw UsageError(std::string(what) + ": standard input (-) cannot be read as a file here");
#else
        return "/dev/stdin";
#endif
    }
    // A named pipe is taken as it is named: the reader says whether it opens.
    if ((kind == PathKind::File || kind == PathKind::ReadOnceFile) && IsNamedPipePath(path))
        return path;
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(path, error);
    if (error) refuse("cannot be used", Problem::Unusable);
    PathEntry entry = EntryAt(absolute);
    if (entry == PathEntry::None && kind == PathKind::VorkSpectrumFile) {
        InputFinder finder;
        if (auto match = finder.CaseInsensitiveMatch(PathText(absolute.parent_path()),
                                                     PathText(absolute.filename()))) {
            absolute = FileSystemPath(*match);
            entry = EntryAt(absolute);
        }
    }
    if (entry == PathEntry::None) {
        const std::string drive = MissingDriveOf(path);
        refuse(drive.empty() ? "does not exist" : "does not exist: there is no drive " + drive,
               Problem::Missing);
    }
    const bool isFolder = entry == PathEntry::Folder;
    if (kind == PathKind::Folder && !isFolder) refuse("is not a folder", Problem::NotFolder);
    if (kind != PathKind::Folder && isFolder) refuse("is a folder, not a file", Problem::Folder);
    // The outputs are named after the spectrum file as the disk has it ("steel_A.gda" for a
    // "steel.A00" given as "STEEL.a00"), as where the file is looked up under another case.
    std::string text = PathText(absolute);
    if (kind == PathKind::VorkSpectrumFile) {
        if (auto onDisk = NameOnDisk(text)) text = JoinPath(FolderOf(text), *onDisk);
    }
    return text;
}

bool PrintsProtocol(ProtocolPrinting printing, bool outputOnTerminal) {
    return printing == ProtocolPrinting::Always ||
           (printing == ProtocolPrinting::UnlessTerminal && !outputOnTerminal);
}

namespace {

using RunRow = Parameter<RunOptions>;

constexpr RunRow Help{
    {.name = "help", .shortName = 'h', .help = "print the command's help"},
    [](RunOptions&, std::string_view, const std::string&) { throw HelpRequested(); }};

void Never(RunOptions& o, std::string_view, const std::string&) {
    o.protocolPrinting = ProtocolPrinting::Never;
}

void Always(RunOptions& o, std::string_view, const std::string&) {
    o.protocolPrinting = ProtocolPrinting::Always;
}

void Output(RunOptions& o, std::string_view, const std::string& v) {
    o.outputFolder = v;
}

void DecimalSeparator(RunOptions& o, std::string_view option, const std::string& v) {
    if (v != "." && v != ",") {
        throw ParameterError(std::string(option) + " must be '.' or ',', not '" + v + "'");
    }
    o.decimalSeparator = v.front();
}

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

std::string DecimalSeparatorNote(char separator, bool given) {
    const char other = separator == ',' ? '.' : ',';
    return std::string("(numbers are read with the decimal separator '") + separator + "' " +
           (given ? "given by --decimal-separator" : "of the system's number format") +
           "; to read them with '" + other + "', give --decimal-separator " + other + ")";
}

std::span<const Parameter<RunOptions>> ConversionRunParameters() {
    return ConversionRows;
}

std::span<const Parameter<RunOptions>> SumRunParameters() {
    return SumRows;
}

const Parameter<RunOptions>& HelpParameter() {
    return Help;
}

void ResolveOutputFolder(std::optional<std::string>& folder) {
    if (!folder) return;
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(*folder, error);
    if (error) {
        throw PathError("output folder '" + *folder + "' cannot be used",
                        PathError::Problem::Unusable);
    }
    if (EntryAt(absolute) == PathEntry::Other) {
        throw PathError("output folder '" + *folder + "' is not a folder",
                        PathError::Problem::NotFolder);
    }
    folder = PathText(absolute);
}

bool MakeOutputFolder(const std::optional<std::string>& folder, std::ostream& err) {
    if (!folder) return true;
    if (EntryAt(FileSystemPath(*folder)) == PathEntry::Folder) return true;
    std::string reason;
    if (!MakeFolders(*folder, reason)) {
        err << "veldranox-cli: the output folder " << *folder << " cannot be created"
            << (reason.empty() ? std::string() : ": " + reason) << '\n';
        return false;
    }
    err << "veldranox-cli: created the output folder " << *folder << '\n';
    return true;
}

}  // namespace vdx::cli
