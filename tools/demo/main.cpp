// SPDX-License-Identifier: GPL-3.0-or-later
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "demo_data.h"
#include "notice/program_notice.h"

// veldranox-demo: writes the synthetic demo data into a folder.
//   veldranox-demo vork DIR [--name NAME] [--prepared]
//   veldranox-demo helmi DIR
//   veldranox-demo sum DIR
//   veldranox-demo all DIR      (DIR/vork, DIR/helmi and DIR/sum)
//   veldranox-demo --help | --version
// Exit status: 0 when everything was written, 1 when a file or folder could not be written,
// 2 for bad usage.

namespace {

namespace fs = std::filesystem;
using namespace vdx::demo;

// Turns the command line into a Command, runs the matching writers and maps the result to the exit
// status. A bad command line leaves ParseCommand as a UsageError and ends in main with the usage
// text, before any folder is created. Every writer keeps one order: prepare the folder, write the
// files, print a summary on stdout. A failure is printed on stderr where it is noticed and travels
// up as false.
constexpr const char* Usage =
    "Usage: veldranox-demo vork DIR [--name NAME] [--prepared]\n"
    "       veldranox-demo helmi DIR\n"
    "       veldranox-demo sum DIR\n"
    "       veldranox-demo all DIR\n"
    "       veldranox-demo --help | --version\n"
    "Writes synthetic VORK, HELMI and sum-tool input data into DIR (created if needed).\n";

// One parsed command line. The name and the prepared flag keep their defaults unless the kind is
// "vork", because ParseCommand refuses the two options elsewhere.
struct Command {
    std::string kind;
    fs::path folder;
    std::string name = "steel";
    bool prepared = false;
};

// Not derived from std::exception, so main needs a handler of its own for it and can answer with
// status 2 instead of 1.
struct UsageError {
    std::string message;
};

bool IsValidSampleName(const std::string& name) {
    // The sample name becomes the base of every file name; a "." would end it early.
    return !name.empty() && name.find_first_of("/\\.") == std::string::npos;
}

Command ParseCommand(const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError{"no command given"};
    Command command;
    command.kind = args[0];
    if (command.kind != "vork" && command.kind != "helmi" && command.kind != "sum" &&
        command.kind != "all") {
        throw UsageError{"unknown command \"" + command.kind + "\""};
    }
    std::optional<std::string> folder;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Without this test the two options would be accepted for the other commands and have no
        // effect there.
        bool vorkOnly = arg == "--name" || arg == "--prepared";
        if (vorkOnly && command.kind != "vork") {
            throw UsageError{"option " + arg + " belongs to the vork command"};
        }
        if (arg == "--prepared") {
            command.prepared = true;
        } else if (arg == "--name") {
            if (i + 1 >= args.size()) throw UsageError{"--name needs a sample name"};
            // The next argument is the name whatever it looks like, and the increment keeps the
            // loop from reading it again: "--name --prepared" names the sample "--prepared".
            command.name = args[++i];
            if (!IsValidSampleName(command.name)) {
                throw UsageError{"the sample name \"" + command.name +
                                 "\" must not be empty nor contain \"/\", \"\\\" or \".\""};
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" and an empty argument do not come here; both are taken as the folder, and
            // the empty one is refused after the loop.
            throw UsageError{"unknown option " + arg};
        } else if (folder) {
            throw UsageError{"more than one folder given (\"" + *folder + "\" and \"" + arg +
                             "\")"};
        } else {
            folder = arg;
        }
    }
    if (!folder || folder->empty()) throw UsageError{"no output folder given"};
    command.folder = *folder;
    return command;
}

// Creates the folder if needed; prints why not and returns false when that fails.
bool PrepareFolder(const fs::path& folder) {
    std::error_code error;
    // The return value is false for a folder that exists already, so only the error code and the
    // test for a directory decide.
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        std::cerr << "veldranox-demo: cannot create the folder " << folder.string() << "\n";
        return false;
    }
    return true;
}

bool Report(const WriteOutcome& outcome) {
    if (outcome.Succeeded()) return true;
    std::cerr << "veldranox-demo: cannot write the file " << outcome.failedFile.string() << " ("
              << outcome.filesWritten << " files were written before it)\n";
    return false;
}

bool WriteVork(const fs::path& folder, const std::string& name, bool prepared) {
    if (!PrepareFolder(folder)) return false;
    VorkSampleOptions options;
    options.name = name;
    options.prepared = prepared;
    WriteOutcome outcome = WriteVorkSample(folder, options);
    if (!Report(outcome)) return false;
    // The protocol comes last and is not part of filesWritten, so the count of spectra is also the
    // number of files before it in the failure message. Its monitor counts use the seed of the
    // spectra.
    const std::string protocolName = VorkProtocolFileName(name);
    if (!WriteDemoFile(folder / protocolName,
                       VorkProtocolFileText(name, DemoMonitorCounts(options.seed)))) {
        return Report({outcome.filesWritten, folder / protocolName});
    }
    std::cout << "Wrote " << outcome.filesWritten << " VORK " << (prepared ? "'prepared' " : "")
              << "spectrum files and " << protocolName << " to " << folder.string() << "\n";
    return true;
}

bool WriteHelmi(const fs::path& folder) {
    if (!PrepareFolder(folder)) return false;
    if (!Report(WriteHelmiSet(folder))) return false;
    // The fixed numbers mirror WriteHelmiSet: three lettered files and one without a letter, then
    // three vanadium files. They must change together with it.
    std::cout << "Wrote 4 HELMI data files, 3 vanadium spectrum files and " << HelmiScriptFileName
              << " to " << folder.string() << "\n";
    return true;
}

bool WriteSum(const fs::path& folder) {
    if (!PrepareFolder(folder)) return false;
    SumSetOptions options;
    WriteOutcome outcome = WriteSumSet(folder, options);
    if (!Report(outcome)) return false;
    // Each sample accounts for one protocol and one coefficients file, and the rest are spectra: 2
    // samples and 100 files written give 96.
    const int samples = static_cast<int>(options.sampleNames.size());
    std::cout << "Wrote " << samples << " samples for the sum tool ("
              << outcome.filesWritten - 2 * samples << " spectrum files, " << samples
              << " protocol files, " << samples << " detector coefficients files) to "
              << folder.string() << "\n";
    return true;
}

int Run(const Command& command) {
    bool ok = true;
    if (command.kind == "vork") ok = WriteVork(command.folder, command.name, command.prepared);
    if (command.kind == "helmi") ok = WriteHelmi(command.folder);
    if (command.kind == "sum") ok = WriteSum(command.folder);
    if (command.kind == "all") {
        // The first failure stops the chain, so a failed VORK set leaves the helmi and sum folders
        // untouched.
        ok = WriteVork(command.folder / "vork", "steel", false) &&
             WriteHelmi(command.folder / "helmi") && WriteSum(command.folder / "sum");
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help and version count only as the sole argument; "vork --help" reaches ParseCommand and
    // fails as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage << '\n' << vdx::ContactNotice();
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << vdx::VersionNotice("veldranox-demo");
        return 0;
    }
    try {
        return Run(ParseCommand(args));
    } catch (const UsageError& error) {
        std::cerr << "veldranox-demo: " << error.message << "\n" << Usage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "veldranox-demo: " << error.what() << "\n";
        return 1;
    }
}
