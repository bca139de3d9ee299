// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help_text.h"

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_requests.h"

#include "notice/program_notice.h"

namespace vdx::cli {

namespace {

// Builds the help pages by joining text sections, some fixed and some formatted from the parameter
// tables that the option parser also uses. ToolHelp strings together the sections for the whole
// tool, while CommandHelp looks up one command and prints its usage line followed by its own
// choice of sections. Because both draw on the same section functions, a change to a parameter's
// row or to a section shows up on each page that includes it. The prose around the rows is plain
// text and has to be kept in step with the commands by hand.
constexpr std::string_view ToolTitle =
    "veldranox-cli - convert time-of-flight neutron spectra into GSAS data files\n\n";

constexpr std::string_view ToolUsage = R"(Usage:
  veldranox-cli vork  [options] DATAFILE...
  veldranox-cli helmi [options] DATAFILE...
  veldranox-cli sum   [options]
  veldranox-cli inspect [vork|helmi] [options] DATAFILE...
  veldranox-cli polefigure [options] --tof FROM:TO [--tof FROM:TO...] DATAFILE
  veldranox-cli --help | --version
  veldranox-cli vork|helmi|sum|inspect|polefigure --help

)";

// Shared by the tool's page and those of vork and helmi. The last two statuses are 128 plus the
// signal's number, as Interruption::ExitStatus computes them: 128 + 2 = 130 for SIGINT and 128 +
// 15 = 143 for SIGTERM.
constexpr std::string_view ConversionOutcome =
    R"(When standard output is not a terminal (a file, a pipe, a script), the complete protocol
of the run is printed to it; on a terminal only with -v. A short summary goes to standard
error: the files written, the error events, where the protocol file is and, when the spectra
look read in the wrong byte order, the option to convert them with; on a terminal a progress
line comes before it. Exit status: 0 when the run had no error events, 1 when it completed
with error events, 2 for a usage error, a bad option value or an output folder in use by
another run (nothing is read or written then), 3 when the tool itself failed (out of
memory, the protocol file or standard output could not be written), 130 or 143 when Ctrl+C
or SIGTERM stopped it after the files in progress (the protocol is printed and written as
usual; a second signal ends it at once, and so does the first while it waits on input).

)";

// sum has its own text because its statuses differ in meaning: 1 stands for summed files that
// could not be written, and 2 also covers an unreadable input file or a refused output.
constexpr std::string_view SumOutcome =
    R"(Prints how many summed files were written to standard output when it is not a terminal
(-q: never, -v: always), and as a summary to standard error, naming those that could not be
written. Exit status: 0 when every file was written, 1 when some could not be, 2 for a usage
error, a bad option value, an input file that cannot be read or an output that is refused
(nothing is read or written then), 3 when the tool itself failed (out of memory), 130 or 143
when Ctrl+C or SIGTERM stopped it after the files in progress.

)";

// A section of options: its heading, the rows' lines, then `after`.
std::string OptionSection(std::string_view heading, std::vector<const ParameterInfo*> rows,
                          std::string_view after = {}) {
    // The heading and `after` must bring their own line ends; the newline added here makes the
    // blank line before the next section.
    return std::string(heading) + OptionHelp(rows) + std::string(after) + "\n";
}

std::string CommonOptions() {
    return OptionSection("Common options (vork, helmi):\n", InfosOf(ConversionRunParameters()));
}

std::string VorkOptions() {
    return OptionSection(
        "vork options (DATAFILE: any spectrum file of the sample, e.g. steel.A00, whatever the\n"
        "letter case of its name):\n",
        InfosOf(VorkParameters()));
}

// Appears only on vork's own page; ToolHelp leaves it out.
std::string SampleOptions() {
    return OptionSection(
        "Several samples (vork DATAFILE...: one data file of each sample; they are converted one\n"
        "after another, each exactly as a vork run of its own would convert it):\n",
        InfosOf(SampleOutputParameters()),
        "Several samples print their protocols in turn; standard error names each sample before\n"
        "its summary and ends with a count of the samples converted. Exit status: 0 when every\n"
        "sample converted without error events, 1 when any had error events or was not converted,\n"
        "3 when the tool itself failed; 130 or 143 leave the samples after the stopped one\n"
        "unconverted.\n");
}

std::string HelmiOptions() {
    return OptionSection(
        "helmi options (DATAFILE...: HELMI spectrum files; the last letter a..o of a base name\n"
        "selects its detector):\n",
        InfosOf(HelmiParameters()));
}

std::string SumOptions() {
    // The two tables are joined as pointers to their rows, so the tables must outlive the
    // formatting in OptionSection. The run parameters come last on the page because they are
    // appended last.
    std::vector<const ParameterInfo*> rows = InfosOf(SumParameters());
    for (const ParameterInfo* info : InfosOf(SumRunParameters())) rows.push_back(info);
    return OptionSection("sum options (up to three VORK samples N = 1, 2, 3):\n", rows);
}

// The instrument name is described in the heading by hand, since RunInspectCommand takes it from
// the first argument itself and no parameter row exists for it. The marks and the exit status in
// the closing text must likewise agree with StateMark and AllPresent.
std::string InspectOptions() {
    return OptionSection(
        "inspect (reads the data files as vork or helmi would convert them; writes nothing):\n"
        "  vork | helmi            the instrument (default vork); every option of that command is\n"
        "                          taken, those that concern only the output have no effect\n",
        {&InspectJsonParameter()},
        "  The map shows per file: # present, . missing, s wrong size, ! counts above 32767,\n"
        "  g values GSAS readers would misread. Exit status 0 when every file is present and\n"
        "  clean, 1 otherwise.\n");
}

// Lists only what polefigure adds; the options it takes over from vork are shown by the
// VorkOptions section that CommandHelp places after this one.
std::string PoleFigureOptions() {
    std::vector<const ParameterInfo*> rows = InfosOf(PoleFigureParameters());
    for (const ParameterInfo* info : InfosOf(PoleFigureOutputParameters())) rows.push_back(info);
    return OptionSection(
        "polefigure (the intensity pole figure of a peak over a VORK sample; every option of "
        "vork\nis taken and the spectra are corrected as vork would correct them, the monitor "
        "counts\ndivided out as the MAUD script's monitor column gives them):\n",
        rows,
        "  The text: comment lines starting with #, then per window one line per point: "
        "detector,\n  position, chi, phi, intensity, uncertainty. Exit status 0 when every "
        "point has a value,\n  1 otherwise (missing files, wrong sizes), 2 for a usage "
        "error.\n");
}

// As the text puts it, 64 files are shared among 4 threads by default, processors permitting, and
// among at most 16 however large N is.
constexpr std::string_view Environment = R"(Environment:
  VELDRANOX_THREADS=N     vork, helmi, sum, inspect and polefigure share their
                          files among N threads, at most 64 and one per 4 files
                          (default: one per 16 files, as many as the processors
                          the process may use); the output is the same

)";

constexpr std::string_view ManualPage =
    "man veldranox-cli describes every option, the files and examples.\n";

}  // namespace

std::string ToolHelp() {
    std::string help(ToolTitle);
    // The list's elements must all be of one type, so the string_view constants are turned into
    // strings beside the sections that already are. Their order here is the order on the page.
    for (const std::string& section :
         {std::string(ToolUsage), std::string(ConversionOutcome), CommonOptions(), VorkOptions(),
          HelmiOptions(), SumOptions(), InspectOptions(), PoleFigureOptions(),
          std::string(Environment), std::string(ManualPage)}) {
        help += section;
    }
    return help + ContactNotice();
}

std::string CommandHelp(std::string_view command) {
    // The views point at string literals and stay valid, while the sections are owned strings
    // because they are put together at run time. `operands` starts with a space, as it is appended
    // directly to the command's name.
    struct Command {
        std::string_view name;
        std::string_view summary;
        std::string_view operands;
        std::vector<std::string> sections;
    };
    const std::string outcome(ConversionOutcome), environment(Environment);
    // All rows are built on each call, before the name is looked up. A new command needs a row
    // here as well as a line in ToolUsage; without the row, asking for its help gives the whole
    // tool's page.
    const Command Commands[] = {
        {"vork",
         "convert the spectra of a VORK sample, or one file, into GSAS data files",
         " [options] DATAFILE...",
         {outcome, CommonOptions(), VorkOptions(), SampleOptions()}},
        {"helmi",
         "convert HELMI spectrum files into GSAS data files",
         " [options] DATAFILE...",
         {outcome, CommonOptions(), HelmiOptions(), environment}},
        {"sum",
         "sum the spectra of up to three VORK samples into a new sample",
         " [options]",
         {std::string(SumOutcome), SumOptions(), environment}},
        {"inspect",
         "look at the data files of a conversion without converting them",
         " [vork|helmi] [options] DATAFILE...",
         {InspectOptions(), CommonOptions(), VorkOptions(), HelmiOptions()}},
        {"polefigure",
         "the intensity pole figure of a peak over a VORK sample",
         " [options] --tof FROM:TO [--tof FROM:TO...] DATAFILE",
         {PoleFigureOptions(), VorkOptions()}},
    };
    for (const Command& c : Commands) {
        // The name must match exactly, letter case included.
        if (c.name != command) continue;
        // For "sum" this gives "veldranox-cli sum - sum the spectra of up to three VORK samples
        // into a new sample", a blank line, then "Usage:" and the indented line "veldranox-cli sum
        // [options]".
        std::string help = "veldranox-cli " + std::string(c.name) + " - " + std::string(c.summary) +
                           "\n\nUsage:\n  veldranox-cli " + std::string(c.name) +
                           std::string(c.operands) + "\n\n";
        for (const std::string& section : c.sections) help += section;
        help += ManualPage;
        return help + ContactNotice();
    }
    return ToolHelp();
}

}  // namespace vdx::cli
