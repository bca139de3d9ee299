// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "cli/command_requests.h"
#include "cli/conversion_command.h"
#include "cli_session.h"
#include "core/paths.h"
#include "core/system_paths.h"
#include "instruments/instrument_registry.h"
#include "test_support.h"
#include "vork/protocol_file.h"
#include "vork/spectrum_file.h"

namespace vdx {
namespace {

using test::TempFolder;

using Cli = test::CliSession;

// Each case runs in a new session against the same folder, which holds one valid spectrum. The
// arguments apart from the faulty one are usable, so a refusal comes from the value under test.
TEST(VorkCommand, RefusesBadValuesBeforeTouchingAnything) {
    TempFolder folder;
    test::WriteBytes(folder / "s.A00", test::VorkBytes(test::RampCounts()));
    const std::string data = (folder / "s.A00").string();
    // message is a fragment that must occur on standard error. For a range it names the bound at
    // fault, so 0-72 complains of 72 alone. Lower case letters are accepted elsewhere, so a-t is
    // refused because T lies beyond S. Two data files are refused when they would share one output
    // folder, whether by default or through a --sample-output without a placeholder.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"vork", "--vanadium", "2004", "--multiplier", "0", data},
         "--multiplier must be a whole number from 1 to 100000, not '0'"},
        {{"vork", "--vanadium", "2004", "--shift", "11", data},
         "--shift must be a whole number from -10 to 10, not '11'"},
        {{"vork", "--vanadium", "2004", "--shift", "+-5", data},
         "--shift must be a whole number from -10 to 10, not '+-5'"},
        {{"vork", "--positions", "0-72", data},
         "--positions must be a whole number from 0 to 71, not '72'"},
        {{"vork", "--detectors", "AB", data}, "--detectors expects LEFT-RIGHT, not 'AB'"},
        {{"vork", "--detectors", "AB-C", data},
         "--detectors expects two detector letters A to S such as A-S, not 'AB-C'"},
        {{"vork", "--detectors", "Z-Z", data}, "detector letters A to S such as A-S, not 'Z-Z'"},
        {{"vork", "--detectors", "T-C", data}, "detector letters A to S such as A-S, not 'T-C'"},
        {{"vork", "--detectors", "a-t", data}, "detector letters A to S such as A-S, not 'a-t'"},
        {{"vork", "--vanadium", "2005", data}, "--vanadium must be 1999 or 2004, not '2005'"},
        {{"vork", "--multiplier", "5", data},
         "--multiplier, --shift and --fix-zeroes need --vanadium 1999|2004"},
        {{"vork", "--bogus", data}, "unknown option --bogus"},
        {{"vork"}, "vork needs a DATAFILE"},
        {{"vork", data, data}, "would both be converted into " + folder.str()},
        {{"vork", "--sample-output", "x", data, data}, "would both be converted into"},
        {{"vork", "--monitors", "-", data, data}, "--monitors - reads standard input once"},
        {{"vork", "--sample-output", (folder / "{name}").string(), data,
          (folder / "none.A00").string()},
         "does not exist"},
        {{"vork", "-o", folder.str(), "--sample-output", "x", data},
         "--sample-output have no effect with --output"},
        {{"vork", (folder / "none.A00").string()}, "does not exist"},
        {{"vork", "-o", data, data}, "is not a folder"},
        {{"vork", "--monitors"}, "--monitors needs a value"},
        {{"vork", "--decimal-separator", "x", data},
         "--decimal-separator must be '.' or ',', not 'x'"},
        {{"vork", "--single=yes", data}, "--single takes no value"},
        {{"vork", "--no", data}, "option --no is ambiguous (--no-protocol-file, --no-mean)"},
        {{"vork", "-x", data}, "unknown option -x"},
        {{"frobnicate"}, "unknown subcommand 'frobnicate'"},
    };
    for (const auto& c : cases) {
        Cli cli;
        EXPECT_EQ(cli.Run(c.args), 2) << c.message;
        EXPECT_NE(cli.err.str().find(c.message), std::string::npos) << cli.err.str();
        EXPECT_TRUE(cli.out.str().empty());
    }
    // The default-constructed iterator marks the end, so the distance is the number of entries. It
    // must still be 1, the spectrum itself: without -o, output would have landed in this folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// The GNU forms of options that users type: attached values, clustered short options and
// unambiguous abbreviations of long ones all mean what the full form means.
TEST(VorkCommand, TakesTheGnuFormsOfItsOptions) {
    // Only the parser is called here, so nothing is converted and the output folder is never made.
    TempFolder folder;
    test::WriteBytes(folder / "s.A00", test::VorkBytes(test::RampCounts()));
    const std::string data = (folder / "s.A00").string();
    const std::string out = (folder / "out").string();
    // The reference spelling: long options, each with its value as a separate argument. The parser
    // is given the arguments after the subcommand, so "vork" is not in the list.
    const std::vector<std::string> full = {
        "--quiet",      "--output", out,           "--vanadium", "1999",
        "--multiplier", "3",        "--detectors", "C-F",        data};
    // In "-qo" the last letter takes the value, either from the next argument or from the rest of
    // the same one. "--mu" is about as short as that option can get, since "--m" would fit
    // --monitors too. Options may follow the data file, and "--" ends them.
    const std::vector<std::string> forms[] = {
        {"-q", "-o", out, "--vanadium", "1999", "--multiplier", "3", "--detectors", "C-F", data},
        {"-qo", out, "--vanadium=1999", "--multiplier=3", "--detectors=C-F", data},
        {"-qo" + out, "--van", "1999", "--mult", "3", "--det", "C-F", data},
        {data, "--output=" + out, "--quiet", "--vana=1999", "--mu=3", "--detectors", "C-F"},
        {"--out", out, "-q", "--vanadium", "1999", "--multiplier", "3", "--detectors", "C-F", "--",
         data},
    };
    const cli::VorkRequest expected = cli::ParseVorkArguments(full);
    for (const auto& args : forms) {
        const cli::VorkRequest request = cli::ParseVorkArguments(args);
        EXPECT_EQ(request.outputFolder, expected.outputFolder) << args[0];
        // This is what --quiet turns into. It is compared with the constant, not with expected, so
        // a parser that ignored the option in every form would still be caught.
        EXPECT_EQ(request.protocolPrinting, cli::ProtocolPrinting::Never) << args[0];
        EXPECT_EQ(request.choices.multiplier, 3) << args[0];
        EXPECT_EQ(request.choices.vanadiumSpectrum, VanadiumChoice::Vanadium1999Smoothed);
        EXPECT_EQ(request.choices.firstLetter, "C") << args[0];
        EXPECT_EQ(request.dataFiles, expected.dataFiles) << args[0];
    }
    // A value that begins with "-" is the value of the option before it.
    const std::vector<std::string> negative = {"--vanadium", "2004", "--shift", "-3", data};
    // The minus sign must survive as part of the number: -3 is a value of --shift here and not a
    // cluster of short options.
    EXPECT_EQ(cli::ParseVorkArguments(negative).choices.vanadiumShift, -3);
}

// One run from the command line to the files, with ranges typed carelessly on purpose: a lower
// case detector letter and positions from high to low.
TEST(VorkCommand, ConvertsASampleAndPrintsTheProtocol) {
    TempFolder in, out;
    for (const char* name : {"steel.C00", "steel.C01"}) {
        test::WriteBytes(in / name, test::VorkBytes(test::RampCounts()));
    }
    // Each count stands before the marker of its position: 100 for 00 and 300 for 01. Their mean
    // is 200, and 100 / 200 is the 0.5 looked for in the protocol below.
    test::WriteBytes(in / "log.txt", "VORK\r\n 00 100 $00\r\n 01 300 $01\r\n");
    Cli cli;
    int status = cli.Run({"vork", "--detectors", "c-c", "--positions", "1-0", "--monitors",
                          (in / "log.txt").string(), "-o", out.str(), (in / "steel.C00").string()});
    EXPECT_EQ(status, 0) << cli.err.str();
    std::string printed = cli.out.str();
    // The 33 characters are the first line with its line break; what follows it is not compared
    // here.
    EXPECT_EQ(printed.substr(0, 33), "VELDRANOX protocol file start at\n");
    EXPECT_NE(printed.find("\nMonitor counts: 0.5\n"), std::string::npos);
    EXPECT_NE(printed.find("\nProgram encountered no errors!\n"), std::string::npos);
    // Standard output gets plain line feeds, while the protocol file is split at CR LF below. The
    // two must not be mixed up.
    EXPECT_EQ(printed.find('\r'), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out / "steel_C01.gda"));

    // The file holds more than was printed: a summary of the parameters is put in after the first
    // three lines, so index 3 is where it begins.
    auto file = test::SplitCrLf(test::ReadBytes(out / "VELDRANOX_protocol.txt"));
    EXPECT_EQ(file[3], "Current diffractometer is:");
    // The summary shows the ranges as the run used them, with the letter in upper case and the
    // lower position first, not as they were typed.
    EXPECT_NE(std::find(file.begin(), file.end(), "    Detectors from C to C"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), "    Positions from 0 to 1"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), "    " + (in / "log.txt").string()), file.end());

    // The numbers of the protocol with another decimal separator than the system's.
    Cli comma;
    // The second run goes to the same output folder, so files left by an earlier run must not stop
    // it.
    EXPECT_EQ(comma.Run({"vork", "--detectors", "c-c", "--positions", "1-0", "--monitors",
                         (in / "log.txt").string(), "--decimal-separator", ",", "-o", out.str(),
                         (in / "steel.C00").string()}),
              0);
    EXPECT_NE(comma.out.str().find("\nMonitor counts: 0,5\n"), std::string::npos);
}

// The command line prints and files the protocol line by line as the run appends it, and
// keeps none of it: what it prints and files must be what a run held in memory (as the window
// holds it) shows and files, on one thread and on several.
TEST(VorkCommand, PrintsAndFilesTheProtocolAsARunHeldInMemoryHasIt) {
    TempFolder in, out;
    // 'Prepared' files read high byte first: about half of every file's channels are errors,
    // megabytes of lines. One file is missing.
    for (int p = 0; p < 40; ++p) {
        // The gap leaves 39 files, so the protocol also contains the error for a file that cannot
        // be found.
        if (p == 7) continue;
        // Detector index 0 is the letter A. The second argument of RampCounts differs with the
        // position, and true writes the low byte first, although the command below does not give
        // --prepared.
        test::WriteBytes(in / VorkSpectrumFileName("s", 0, p),
                         test::VorkBytes(test::RampCounts(7, static_cast<std::uint32_t>(p)), true));
    }
    // The list keeps "vork" in front because the streamed run needs it; the parser gets the rest
    // through subspan(1).
    const std::vector<std::string> args = {
        "vork", "--detectors", "A-A",     "--positions",
        "0-39", "-o",          out.str(), (in / "s.A00").string()};
    for (std::size_t threads : {1u, 3u}) {
        // The limit lives until the end of the loop body, so it covers the held run and the
        // streamed one alike.
        const test::WorkThreadLimit limit(threads);
        Cli held;
        const cli::VorkRequest request = cli::ParseVorkArguments(std::span(args).subspan(1));
        ConversionSettings settings;
        // This must succeed before anything else makes sense: the settings are used for the run in
        // memory and again for the parameter summary further down.
        ASSERT_TRUE(cli::ApplyVorkRequest(settings, request, held.err));
        RunMemory memory;
        // The host has the same data file and output folder as the streamed run. The protocol
        // names the folder it writes to, so another one would make the texts differ.
        cli::CliHost host(held.environment, request.dataFiles, request.outputFolder, false);
        EXPECT_GT(
            RunConversionOf(DiffractometerKind::VorkBefore2011, settings, memory, host).errorCount,
            39 * 1000);
        const std::vector<std::string> lines = test::ProtocolLines(memory.protocol);
        // More than 4 MiB of text is required, so that the comparison covers a protocol of real
        // size. If the test data ever gave fewer errors, this stops the test instead of letting it
        // pass on a short text.
        ASSERT_GT(memory.protocol.TextSize(), std::size_t{4} << 20);
        // The two expected texts are built from the same lines: printed with a line feed after
        // each, filed with CR LF and the parameter summary put in.
        std::string printed, filed;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            printed += lines[i] + "\n";
            filed += lines[i] + "\r\n";
            // The summary belongs after the third line and in the file only; it is never printed.
            if (i == 2) {
                for (const std::string& line :
                     BuildParameterSummary(settings, CaptionOf(settings.diffractometer),
                                           CaptionOf(settings.vork.vanadiumSpectrum))) {
                    filed += line + "\r\n";
                }
            }
        }

        Cli streamed;
        // Status 1 is right here, since the run is full of error events.
        EXPECT_EQ(streamed.Run(args), 1) << streamed.err.str();
        // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both of them,
        // megabytes each, on a mismatch.
        EXPECT_TRUE(streamed.out.str() == printed) << threads << " threads";
        EXPECT_TRUE(test::ReadBytes(out / "VELDRANOX_protocol.txt") == filed)
            << threads << " threads";
    }
}

TEST(VorkCommand, WarnsOfAByteOrderThatLooksSwappedBeforeWritingAnything) {
    // 'Prepared' files of counts of 200, low byte first: read high byte first they are 51200.
    TempFolder in;
    TempFolder out;
    for (int i = 0; i < 12; ++i) {
        // Spreads 12 files over the 19 detectors times 72 positions. Cell 0 is A00, cell 115 is
        // detector index 1 at position 43, and the last, 1265, is index 17 at position 41. All
        // stay below 1368, so no file is written twice.
        const int cell = (i * 115) % (19 * 72);
        // 200 is the byte pair C8 00 with the low byte first. Read the other way round it is C800
        // in hexadecimal, or 51200, which is above the 32767 named in the warning.
        test::WriteBytes(in / VorkSpectrumFileName("s", cell / 72, cell % 72),
                         test::VorkBytes({200, 200}, true));
    }
    // This folder does not exist yet, so the run also has a note about creating it to give; the
    // warning has to come before that note.
    const std::string folder = (out / "new").string();
    const std::string warning =
        "veldranox-cli: warning: the spectra look like VORK 'prepared' (little-endian) files (12 "
        "of 12 files looked at have counts above 32767); converting as asked, give --prepared "
        "to read them as such\n";
    Cli swapped;
    // Only A00 is converted, yet the warning speaks of 12 files looked at: the check goes beyond
    // the chosen detectors and positions.
    swapped.Run({"vork", "--detectors", "A-A", "--positions", "0-0", "-q", "-o", folder,
                 (in / "s.A00").string()});
    // Said first, before the output folder is even made; the run goes on as asked.
    EXPECT_EQ(swapped.err.str().substr(0, warning.size()), warning);
    EXPECT_TRUE(std::filesystem::exists(out / "new" / "s_A00.gda"));
    Cli right;
    // The same files with the byte order stated: no warning, and status 0.
    EXPECT_EQ(right.Run({"vork", "--prepared", "--detectors", "A-A", "--positions", "0-0", "-q",
                         "-o", folder, (in / "s.A00").string()}),
              0);
    EXPECT_EQ(right.err.str().find("warning"), std::string::npos) << right.err.str();
}

// Several samples in one command: each sample's files, script, protocol file and printed
// protocol are those of a run of its own, with the placeholders of --sample-output and
// --monitors filled in from its data file.
TEST(VorkCommand, ConvertsSeveralSamplesEachAsARunOfItsOwn) {
    TempFolder in, out;
    const std::string samples[] = {"steel", "iron"};
    std::vector<std::string> dataFiles;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::filesystem::path folder = in / samples[i];
        std::filesystem::create_directories(folder);
        for (const char* position : {"C00", "C01"}) {
            // The argument of RampCounts differs between the samples, as do the monitor counts for
            // position 00 (100 and 200), so a file or a log taken from the wrong sample would show
            // in the comparison.
            test::WriteBytes(folder / (samples[i] + "." + position),
                             test::VorkBytes(test::RampCounts(static_cast<std::uint32_t>(i + 1))));
        }
        test::WriteBytes(
            folder / (samples[i] + "_log.txt"),
            "VORK\r\n 00 " + std::to_string(100 * (i + 1)) + " $00\r\n 01 300 $01\r\n");
        dataFiles.push_back((folder / (samples[i] + ".C00")).string());
    }
    const std::vector<std::string> options = {"--detectors", "c-c", "--positions", "0-1"};
    // The single runs and the joint run use the same folders, because the protocol names its
    // output folder and would differ otherwise.
    auto folderOf = [&](const std::string& sample) { return out / "conv" / sample; };
    // Each sample on its own, its files kept to compare with.
    std::string printed;
    // One map of file names to contents for each sample, filled from the single runs.
    std::vector<std::map<std::string, std::string>> alone;
    for (std::size_t i = 0; i < 2; ++i) {
        std::vector<std::string> args = {"vork"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(),
                    {"--monitors", (in / samples[i] / (samples[i] + "_log.txt")).string(), "-o",
                     folderOf(samples[i]).string(), dataFiles[i]});
        Cli cli;
        ASSERT_EQ(cli.Run(args), 0) << cli.err.str();
        // Joined in the order of the data files, which is the order the joint run must print in.
        printed += cli.out.str();
        alone.push_back(test::FilesIn(folderOf(samples[i])));
        // Two converted spectra, one script and one protocol file. Without this check, two empty
        // folders would also compare equal.
        EXPECT_EQ(alone.back().size(), 4u);
    }
    // The files of the single runs must go, or the joint run could write nothing and still be
    // found correct.
    std::filesystem::remove_all(out / "conv");

    std::vector<std::string> args = {"vork"};
    args.insert(args.end(), options.begin(), options.end());
    // For the first sample {folder} is the folder of steel.C00 and {name} is steel, which gives
    // the path of steel_log.txt. The test passes the braces through unexpanded; filling them in is
    // the command's work.
    args.insert(args.end(), {"--monitors", "{folder}/{name}_log.txt", "--sample-output",
                             (out / "conv").string() + "/{name}", dataFiles[0], dataFiles[1]});
    Cli together;
    EXPECT_EQ(together.Run(args), 0) << together.err.str();
    // Nothing but the protocols may reach standard output. The lines that announce each sample go
    // to standard error, as checked below.
    EXPECT_EQ(together.out.str(), printed);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(test::FilesIn(folderOf(samples[i])), alone[i]) << samples[i];
    }
    const std::string err = together.err.str();
    EXPECT_EQ(err.rfind("veldranox-cli: sample 1 of 2: " + dataFiles[0] + "\n", 0), 0u) << err;
    EXPECT_NE(err.find("\nveldranox-cli: sample 2 of 2: " + dataFiles[1] + "\n"),
              std::string::npos);
    EXPECT_NE(err.find("\nveldranox-cli: 2 samples: 2 converted without error events, 0 with error "
                       "events, 0 not converted\n"),
              std::string::npos)
        << err;

    // Sample names that differ only in letter case would share a folder on the shares that
    // ignore it: refused before anything is written.
    test::WriteBytes(in / "iron" / "STEEL.C00", test::VorkBytes(test::RampCounts()));
    Cli clash;
    // steel and STEEL expand to two different strings, so comparing the expanded paths exactly
    // would miss the clash.
    EXPECT_EQ(clash.Run({"vork", "--sample-output", (out / "clash").string() + "/{name}",
                         dataFiles[0], (in / "iron" / "STEEL.C00").string()}),
              2);
    EXPECT_NE(clash.err.str().find("would both be converted into"), std::string::npos)
        << clash.err.str();
    // Even the parent folder must be absent, which shows that the check comes before any folder is
    // made.
    EXPECT_FALSE(std::filesystem::exists(out / "clash"));
}

// A sample that cannot be converted, or has error events, leaves the others converted; the
// exit status and the last line say so.
TEST(VorkCommand, OneSampleFailingLeavesTheOthersConverted) {
    TempFolder in, out;
    std::vector<std::string> dataFiles;
    for (const char* sample : {"a", "b", "c"}) {
        const std::filesystem::path folder = in / sample;
        std::filesystem::create_directories(folder);
        // Each sample has position 00 only. The first run asks for just that; the second also asks
        // for 01 and gets an error event from it.
        test::WriteBytes(folder / (std::string(sample) + ".A00"),
                         test::VorkBytes(test::RampCounts()));
        dataFiles.push_back((folder / (std::string(sample) + ".A00")).string());
    }
    // b's output folder cannot be made: a file stands where its parent would be.
    test::WriteBytes(out / "b", "");
    Cli cli;
    // Status 1 and not 2, although one sample could not be converted at all: the other two were.
    EXPECT_EQ(cli.Run({"vork", "-q", "--detectors", "A-A", "--positions", "0-0", "--sample-output",
                       out.str() + "/{name}/x", dataFiles[0], dataFiles[1], dataFiles[2]}),
              1);
    EXPECT_TRUE(std::filesystem::exists(out / "a" / "x" / "a_A00.gda"));
    // c comes after the failing sample, so this shows that the loop goes on past the failure and
    // does not merely keep what was done before it.
    EXPECT_TRUE(std::filesystem::exists(out / "c" / "x" / "c_A00.gda"));
    const std::string err = cli.err.str();
    EXPECT_NE(err.find("veldranox-cli: the output folder " + (out / "b" / "x").string() +
                       " cannot be created"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("\nveldranox-cli: 3 samples: 2 converted without error events, 0 with "
                       "error events, 1 not converted\n"),
              std::string::npos)
        << err;

    // Error events in one sample: converted, status 1.
    Cli events;
    // Positions 0-1 ask for an A01 that neither sample has. The A00 of each is still converted, so
    // both count as converted with error events and none as not converted.
    EXPECT_EQ(events.Run({"vork", "-q", "--detectors", "A-A", "--positions", "0-1",
                          "--sample-output", out.str() + "/{name}/y", dataFiles[0], dataFiles[2]}),
              1);
    EXPECT_NE(events.err.str().find("2 samples: 0 converted without error events, 2 with error "
                                    "events, 0 not converted"),
              std::string::npos)
        << events.err.str();
}

// One of the two requested spectra does not exist. That is a single error event: the run finishes
// and reports it through the status.
TEST(VorkCommand, ErrorEventsGiveStatusOne) {
    TempFolder in;
    test::WriteBytes(in / "s.A00", test::VorkBytes(test::RampCounts()));
    Cli cli;
    EXPECT_EQ(cli.Run({"vork", "--detectors", "A-A", "--positions", "0-1", "--no-protocol-file",
                       (in / "s.A00").string()}),
              1);
    EXPECT_NE(cli.out.str().find("Errors encountered:  1"), std::string::npos);
    // Looked for beside the data, where the protocol file would go by default when there is no -o.
    EXPECT_FALSE(std::filesystem::exists(in / "VELDRANOX_protocol.txt"));
    // Without -o the files go beside the data.
    EXPECT_NE(cli.out.str().find("Writing data to the folder:\n   " + in.str() + "\n"),
              std::string::npos);
    // The spectrum that does exist is converted in spite of the error.
    EXPECT_TRUE(std::filesystem::exists(in / "s_A00.gda"));
}

// Two ways for a monitor file to fail: the first starts with the digits of its count, with nothing
// before them; the second has a letter in the number before the marker.
TEST(VorkCommand, AMonitorFileThatFailsToReadStopsWithStatusTwo) {
    TempFolder in;
    test::WriteBytes(in / "s.A00", test::VorkBytes(test::RampCounts()));
    test::WriteBytes(in / "bad.txt", "1500 $07");
    test::WriteBytes(in / "nonumber.txt", " x15 $07");
    Cli cli;
    EXPECT_EQ(cli.Run({"vork", "--monitors", (in / "bad.txt").string(), "-o", (in / "out").string(),
                       (in / "s.A00").string()}),
              2);
    // The full text is compared, so this also shows that no note about a created folder came
    // before the error.
    EXPECT_EQ(cli.err.str(), "Protocol file read ERROR!!!\nCheck this file!\n");
    Cli other;
    EXPECT_EQ(
        other.Run({"vork", "--monitors", (in / "nonumber.txt").string(), (in / "s.A00").string()}),
        2);
    EXPECT_NE(other.err.str().find("'x15' is not a valid integer value"), std::string::npos);
    // The second run had no -o and would have written here; the next line checks the folder named
    // in the first run.
    EXPECT_FALSE(std::filesystem::exists(in / "s_A00.gda"));
    EXPECT_FALSE(std::filesystem::exists(in / "out"));
}

// The instruments' files come from file systems that ignore letter case: the data file is
// taken under its name on disk, as the file dialog gives it, so the output names are those of
// a run in the window. A missing output folder is made, with a note.
TEST(VorkCommand, FindsTheDataFileWhateverItsCaseAndMakesTheOutputFolder) {
    TempFolder in;
    test::WriteBytes(in / "steel.B12", test::VorkBytes(test::RampCounts()));
    // Two levels are absent, converted and 2009, so creating the last one alone would not be
    // enough.
    const std::filesystem::path out = in / "converted" / "2009";
    Cli cli;
    // The name is typed with a small b and the folder with a trailing slash. Status 0 means that
    // neither gets in the way.
    EXPECT_EQ(cli.Run({"vork", "--single", "-o", out.string() + "/", (in / "steel.b12").string()}),
              0)
        << cli.err.str();
    // The note comes first, before the run's summary; the folder as the system spells it
    // ("/" becomes "\\" on Windows).
    const std::string summary = "veldranox-cli: 1 data file and 1 script file written to " +
                                out.string() + "\nveldranox-cli: no error events; protocol file " +
                                (out / "VELDRANOX_protocol.txt").string() + "\n";
    // The note keeps the trailing separator as given, in the system's spelling, while the paths in
    // the summary are written without it.
    EXPECT_EQ(cli.err.str(), "veldranox-cli: created the output folder " + out.string() +
                                 PreferredSeparator() + "\n" + summary);
    // The capital B in steel_B12.gda comes from the disk, not from the argument; on a file system
    // that respects letter case, steel_b12.gda would not be found here.
    for (const char* name : {"steel_B12.gda", "steel_MAUD_script.cif", "VELDRANOX_protocol.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    }
    // The protocol names the file read as the disk has it, on every system.
    EXPECT_NE(cli.out.str().find("\n   steel.B12\n"), std::string::npos);

    Cli again;
    // The folder exists by now, so the note about creating it must be gone and the summary stands
    // alone.
    EXPECT_EQ(again.Run({"vork", "--single", "-o", out.string(), (in / "steel.B12").string()}), 0);
    EXPECT_EQ(again.err.str(), summary);

    Cli blocked;
    // The path leads through a regular file, so the folder cannot be created on any system.
    const std::string underAFile = (in / "steel.B12" / "out").string();
    // Status 2 because nothing was converted; among several samples, the same failure gives 1.
    EXPECT_EQ(blocked.Run({"vork", "--single", "-o", underAFile, (in / "steel.B12").string()}), 2);
    // Only the start is compared, because the reason after the colon is worded by the system.
    EXPECT_EQ(blocked.err.str().rfind(
                  "veldranox-cli: the output folder " + underAFile + " cannot be created: ", 0),
              0u)
        << blocked.err.str();
    EXPECT_EQ(blocked.out.str(), "");
}

TEST(VorkCommand, TellsOfPositionsTheMonitorFileGivesNoCountFor) {
    TempFolder in;
    test::WriteBytes(in / "s.A00", test::VorkBytes(test::RampCounts()));
    test::WriteBytes(in / "none.txt", "a protocol without any marker\r\n");
    test::WriteBytes(in / "some.txt", " 1500 $00 1600 $02\r\n");
    // The counting goes by the requested positions, not by all 72. some.txt has counts for 00 and
    // 02: range 0-3 finds 2 of 4, range 2-2 is fully covered and stays silent, and range 1-1 finds
    // none.
    struct Case {
        const char* file;
        const char* positions;
        std::string says;  // empty: nothing to tell
    } cases[] = {
        {"none.txt", "0-71",
         "gives monitor counts for 0 of the 72 positions 00 to 71; every position counts as 1"},
        {"some.txt", "0-3",
         "gives monitor counts for 2 of the 4 positions 00 to 03; the others count as 1"},
        {"some.txt", "2-2", ""},
        {"some.txt", "1-1",
         "gives monitor counts for 0 of the 1 position 01; every position counts as 1"},
    };
    for (const Case& c : cases) {
        Cli cli;
        const std::string file = (in / c.file).string();
        // The run goes on as without the note (spectra of positions other than 00 are missing).
        cli.Run({"vork", "--positions", c.positions, "--detectors", "A-A", "--monitors", file,
                 "--no-protocol-file", (in / "s.A00").string()});
        // The note is information, not a refusal: the conversion must have started in each case.
        EXPECT_NE(cli.out.str().find("File conversion start..."), std::string::npos);
        // The note comes first, before the run's summary.
        const std::string note = "veldranox-cli: the monitor file " + file + " " + c.says + "\n";
        if (c.says.empty()) {
            // Looks for the words themselves, so that a note with any other wording would fail
            // here too.
            EXPECT_EQ(cli.err.str().find("monitor file"), std::string::npos) << cli.err.str();
        } else {
            EXPECT_EQ(cli.err.str().substr(0, note.size()), note);
        }
    }
}

// Both oddities are in one file and both must be reported. Neither stops the run.
TEST(VorkCommand, TellsOfRepeatedAndZeroMonitorCountsAndWhichIsUsed) {
    TempFolder in;
    test::WriteBytes(in / "s.A00", test::VorkBytes(test::RampCounts()));
    const std::string file = (in / "repeated.txt").string();
    // A measurement interrupted with the beam off, then repeated; another position gives 0.
    test::WriteBytes(file, "interrupted, beam off 21748 $00\r\nrepeated 152236 $00\r\n 0 $01\r\n");
    Cli cli;
    cli.Run({"vork", "--positions", "0-1", "--detectors", "A-A", "--monitors", file,
             "--no-protocol-file", (in / "s.A00").string()});
    const std::string prefix = "veldranox-cli: " + file + ": WARNING: ";
    // All counts given for the position are listed in file order, and the last one wins. Here that
    // is 152236 from the repeated measurement and not 21748 from the interrupted one.
    EXPECT_NE(cli.err.str().find(prefix + "position 00 is given 2 times (21748, 152236): the last, "
                                          "152236, is used\n"),
              std::string::npos)
        << cli.err.str();
    // The end of the message comes from the constant ZeroMonitorCountEffect, so its wording can
    // change without an edit to this test.
    EXPECT_NE(cli.err.str().find(prefix + "position 01 has a monitor count of 0" +
                                 std::string(ZeroMonitorCountEffect) + "\n"),
              std::string::npos)
        << cli.err.str();
}

}  // namespace
}  // namespace vdx
