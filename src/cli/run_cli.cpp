#include <ostream>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "core/numbers.h"
#include "notice/program_notice.h"

namespace vdx::cli {

namespace {

constexpr std::string_view HelpText =
    R"(veldranox-cli - convert time-of-flight neutron spectra into GSAS data files

Usage:
  veldranox-cli vork  [options] DATAFILE
  veldranox-cli helmi [options] DATAFILE...
  veldranox-cli sum   [options]
  veldranox-cli inspect [vork|helmi] [options] DATAFILE...
  veldranox-cli --help | --version

The complete protocol of the run is printed to standard output, and a short summary to
standard error: the files written, the error events, where the protocol file is and, when the
spectra look read in the wrong byte order, the option to convert them with. Exit status: 0
when the run had no error events, 1 when it completed with error events, 2 for a usage error
or a bad option value (nothing is read or written then).

Common options (vork, helmi):
  -o, --output DIR        output folder, made when missing
                          (default: the data file's folder)
  --no-protocol-file      do not write VELDRANOX_protocol.txt
  -q, --quiet             do not print the protocol (the protocol file is still written)

vork options (DATAFILE: any spectrum file of the sample, e.g. steel.A00, whatever the
letter case of its name):
  --single                convert only DATAFILE instead of the whole sample
  --prepared              'prepared' spectra (little-endian) instead of original ones
  --detectors X-Y         detector letters of the sample (default A-S)
  --positions A-B         sample positions 0..71 (default 0-71)
  --single-bank           attribute every spectrum to detector A (bank 1)
  --monitors FILE         read monitor counts from a VORK protocol file
  --no-mean               do not normalise the monitor counts to their mean
  --vanadium 1999|2004    normalise by a built-in smoothed vanadium spectrum
  --multiplier M          intensity multiplier 1..100000 (with --vanadium)
  --shift S               vanadium spectrum shift -10..10 channels (with --vanadium)
  --fix-zeroes            set zero intensities to the spectrum's smallest non-zero one

helmi options (DATAFILE...: HELMI spectrum files; the last letter a..o of a base name
selects its detector):
  --script FILE           read detector assignments from a HELMI script file
  --detector L=NAME       assign letter L to detector NAME (after --script)
  --vanadium FILE         vanadium spectrum file, assigned by its letter (repeatable)
  --vanadium-of L=N       normalise letter L by the N-th --vanadium file, from 0
  --no-normalize          do not normalise by vanadium spectra
  --multiplier K          intensity multiplier 1..100000
  --no-fix-negative       do not lift spectra to non-negative values

sum options (up to three VORK samples N = 1, 2, 3):
  --sample N=FILE         any spectrum file of sample N (sample 1 is required)
  --monitors N=FILE       VORK protocol file with sample N's monitor counts
  --coefficients N=FILE   detector coefficients file of sample N
  --prepared N            sample N's files are 'prepared' (little-endian)
  --rotate N=DEGREES      rotate sample N about the pole figure's centre, -180..180
  -o, --output DIR        output folder, made when missing (default: sample 1's folder)
  --name NAME             output name (default SumSample)

inspect (reads the data files as vork or helmi would convert them; writes nothing):
  vork | helmi            the instrument (default vork); every option of that command is
                          taken, those that concern only the output have no effect
  --json                  one JSON document instead of the map as text
  The map shows per file: # present, . missing, s wrong size, ! counts above 32767,
  g values GSAS readers would misread. Exit status 0 when every file is present and
  clean, 1 otherwise.

Environment:
  VELDRANOX_THREADS=N     vork, helmi and sum share their files among at most N
                          threads (default: up to 4, one per 16 files); the output is
                          the same

man veldranox-cli describes every option, the files and examples.
)";

}  // namespace

int RunCli(std::span<const std::string> args, CliEnvironment& environment) {
    try {
        if (args.empty()) throw UsageError("a subcommand is needed: vork, helmi, sum or inspect");
        const std::string& command = args[0];
        std::span<const std::string> rest = args.subspan(1);
        if (command == "--help" || command == "-h") {
            environment.out << HelpText;
            return 0;
        }
        if (command == "--version") {
            environment.out << VersionNotice("veldranox-cli");
            return 0;
        }
        if (command == "vork") return RunVorkCommand(rest, environment);
        if (command == "helmi") return RunHelmiCommand(rest, environment);
        if (command == "sum") return RunSumCommand(rest, environment);
        if (command == "inspect") return RunInspectCommand(rest, environment);
        throw UsageError("unknown subcommand '" + command + "'");
    } catch (const UsageError& error) {
        environment.err << "veldranox-cli: " << error.what() << '\n'
                        << "Try 'veldranox-cli --help' for more information.\n";
        return 2;
    } catch (const ConversionError& error) {
        environment.err << "veldranox-cli: " << error.what() << '\n';
        return 2;
    }
}

}  // namespace vdx::cli
