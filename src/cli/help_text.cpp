// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help_text.h"

#include <array>

#include "notice/program_notice.h"

namespace vdx::cli {

namespace {

constexpr std::string_view ToolTitle =
    "veldranox-cli - convert time-of-flight neutron spectra into GSAS data files\n\n";

constexpr std::string_view ToolUsage = R"(Usage:
  veldranox-cli vork  [options] DATAFILE
  veldranox-cli helmi [options] DATAFILE...
  veldranox-cli sum   [options]
  veldranox-cli inspect [vork|helmi] [options] DATAFILE...
  veldranox-cli polefigure [options] --tof FROM:TO [--tof FROM:TO...] DATAFILE
  veldranox-cli --help | --version
  veldranox-cli vork|helmi|sum|inspect|polefigure --help

)";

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
usual; a second signal ends it at once).

)";

constexpr std::string_view SumOutcome =
    R"(Prints how many summed files were written to standard output when it is not a terminal
(-q: never, -v: always), and as a summary to standard error, naming those that could not be
written. Exit status: 0 when every file was written, 1 when some could not be, 2 for a usage
error, a bad option value, an input file that cannot be read or an output that is refused
(nothing is read or written then), 3 when the tool itself failed (out of memory), 130 or 143
when Ctrl+C or SIGTERM stopped it after the files in progress.

)";

constexpr std::string_view CommonOptions = R"(Common options (vork, helmi):
  -o, --output DIR        output folder, made when missing
                          (default: the data file's folder)
  --no-protocol-file      do not write VELDRANOX_protocol.txt
  -q, --quiet             do not print the protocol (the protocol file is still written)
  -v, --print-protocol    print the protocol on standard output, a terminal too
  -h, --help              print the command's help

)";

constexpr std::string_view VorkOptions =
    R"(vork options (DATAFILE: any spectrum file of the sample, e.g. steel.A00, whatever the
letter case of its name):
  --single                convert only DATAFILE instead of the whole sample
  --prepared              'prepared' spectra (little-endian) instead of original ones
  --detectors X-Y         detector letters A..S of the sample, either case (default A-S)
  --positions A-B         sample positions 0..71 (default 0-71)
  --single-bank           attribute every spectrum to detector A (bank 1)
  --monitors FILE         read monitor counts from a VORK protocol file
  --no-mean               do not normalise the monitor counts to their mean
  --vanadium 1999|2004    normalise by a built-in smoothed vanadium spectrum
  --multiplier M          intensity multiplier 1..100000 (with --vanadium)
  --shift S               vanadium spectrum shift -10..10 channels (with --vanadium)
  --fix-zeroes            set zero intensities to the spectrum's smallest non-zero one

)";

constexpr std::string_view HelmiOptions =
    R"(helmi options (DATAFILE...: HELMI spectrum files; the last letter a..o of a base name
selects its detector):
  --script FILE           read detector assignments from a HELMI script file
  --detector L=NAME       assign letter L to detector NAME (after --script)
  --vanadium FILE         vanadium spectrum file, assigned by its letter (repeatable)
  --vanadium-of L=N       normalise letter L by the N-th --vanadium file, from 0
  --no-normalize          do not normalise by vanadium spectra
  --multiplier K          intensity multiplier 1..100000
  --no-fix-negative       do not lift spectra to non-negative values

)";

constexpr std::string_view SumOptions = R"(sum options (up to three VORK samples N = 1, 2, 3):
  --sample N=FILE         any spectrum file of sample N (sample 1 is required)
  --monitors N=FILE       VORK protocol file with sample N's monitor counts
  --coefficients N=FILE   detector coefficients file of sample N
  --prepared N            sample N's files are 'prepared' (little-endian)
  --rotate N=DEGREES      rotate sample N about the pole figure's centre, -180..180
                          in steps of 5 degrees
  -o, --output DIR        output folder, made when missing (default: sample 1's folder)
  --name NAME             output name (default SumSample)
  -q, --quiet             do not print the count of files on standard output
  -v, --print-protocol    print it on standard output, a terminal too
  -h, --help              print the command's help

)";

constexpr std::string_view InspectOptions =
    R"(inspect (reads the data files as vork or helmi would convert them; writes nothing):
  vork | helmi            the instrument (default vork); every option of that command is
                          taken, those that concern only the output have no effect
  --json                  one JSON document instead of the map as text
  The map shows per file: # present, . missing, s wrong size, ! counts above 32767,
  g values GSAS readers would misread. Exit status 0 when every file is present and
  clean, 1 otherwise.

)";

constexpr std::string_view PoleFigureOptions =
    R"(polefigure (the intensity pole figure of a peak over a VORK sample; every option of vork
is taken and the spectra are corrected as vork would correct them, the monitor counts
divided out as the MAUD script's monitor column gives them):
  --tof FROM:TO           the peak's window of time of flight in microseconds (repeatable:
                          one block per window); channel i (from 0) lies at (i + 1) x 64,
                          as the bank line of the GSAS data files states
  --background N|none     subtract a linear background through the mean of N channels
                          on each side of the window (default 5), or none
  --json                  one JSON document instead of the text
  --columns               only the columns chi, phi and intensity, as texture software's
                          generic pole-figure loaders read them
  -o, --output FILE       write the pole figure to FILE instead of standard output
  The text: comment lines starting with #, then per window one line per point: detector,
  position, chi, phi, intensity, uncertainty. Exit status 0 when every point has a value,
  1 otherwise (missing files, wrong sizes), 2 for a usage error.

)";

constexpr std::string_view Environment = R"(Environment:
  VELDRANOX_THREADS=N     vork, helmi and sum share their files among at most N
                          threads (default: up to 4, one per 16 files); the output is
                          the same

)";

constexpr std::string_view ManualPage =
    "man veldranox-cli describes every option, the files and examples.\n";

}  // namespace

std::string ToolHelp() {
    std::string help(ToolTitle);
    for (std::string_view section :
         {ToolUsage, ConversionOutcome, CommonOptions, VorkOptions, HelmiOptions, SumOptions,
          InspectOptions, PoleFigureOptions, Environment, ManualPage}) {
        help += section;
    }
    return help + ContactNotice();
}

std::string CommandHelp(std::string_view command) {
    struct Command {
        std::string_view name;
        std::string_view summary;
        std::string_view operands;
        std::array<std::string_view, 4> sections;
    };
    static constexpr Command Commands[] = {
        {"vork",
         "convert the spectra of a VORK sample, or one file, into GSAS data files",
         " [options] DATAFILE",
         {ConversionOutcome, CommonOptions, VorkOptions, {}}},
        {"helmi",
         "convert HELMI spectrum files into GSAS data files",
         " [options] DATAFILE...",
         {ConversionOutcome, CommonOptions, HelmiOptions, Environment}},
        {"sum",
         "sum the spectra of up to three VORK samples into a new sample",
         " [options]",
         {SumOutcome, SumOptions, Environment, {}}},
        {"inspect",
         "look at the data files of a conversion without converting them",
         " [vork|helmi] [options] DATAFILE...",
         {InspectOptions, CommonOptions, VorkOptions, HelmiOptions}},
        {"polefigure",
         "the intensity pole figure of a peak over a VORK sample",
         " [options] --tof FROM:TO [--tof FROM:TO...] DATAFILE",
         {PoleFigureOptions, VorkOptions, {}, {}}},
    };
    for (const Command& c : Commands) {
        if (c.name != command) continue;
        std::string help = "veldranox-cli " + std::string(c.name) + " - " + std::string(c.summary) +
                           "\n\nUsage:\n  veldranox-cli " + std::string(c.name) +
                           std::string(c.operands) + "\n\n";
        for (std::string_view section : c.sections) help += section;
        help += ManualPage;
        return help + ContactNotice();
    }
    return ToolHelp();
}

}  // namespace vdx::cli
