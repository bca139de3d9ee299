// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli_session.h"
#include "test_support.h"

// What the conversion commands say on standard error at the end of every run, and -q and -v.

namespace vdx {
namespace {

using test::TempFolder;
using Cli = test::CliSession;

// Three spectra of detector A, positions 00 to 02, with an output folder of their own. Tests build
// it in either byte order and pass Data() to a run, which finds the neighbouring files from that
// one name. Runs that share a Sample write into the same output folder.
struct Sample {
    TempFolder in, out;
    explicit Sample(bool prepared = false) {
        for (const char* name : {"s.A00", "s.A01", "s.A02"}) {
            test::WriteBytes(in / name, test::VorkBytes(test::RampCounts(37, 300), prepared));
        }
    }
    std::string Data() const { return (in / "s.A00").string(); }
    std::string Protocol() const { return (out / "VELDRANOX_protocol.txt").string(); }
};

TEST(RunSummary, EndsEveryConversionOnStandardError) {
    Sample sample;
    Cli cli;
    // Four positions are asked for and three files exist: A03 counts as the one error event and
    // turns the status to 1, while the other three are still converted.
    EXPECT_EQ(cli.Run({"vork", "--detectors", "A-A", "--positions", "0-3", "-o", sample.out.str(),
                       sample.Data()}),
              1);
    // Compared as a whole, so a stray line on standard error fails the test. The singular and
    // plural forms are part of the text.
    EXPECT_EQ(cli.err.str(),
              "veldranox-cli: 3 data files and 1 script file written to " + sample.out.str() +
                  "\nveldranox-cli: 1 error event; protocol file " + sample.Protocol() + "\n");
    EXPECT_NE(cli.out.str().find("VELDRANOX protocol file start at"), std::string::npos);

    // --single limits the run to the named file, so the absent A03 is no error here and the status
    // is 0.
    Cli bare;
    EXPECT_EQ(
        bare.Run({"vork", "--single", "--no-protocol-file", "-o", sample.out.str(), sample.Data()}),
        0);
    EXPECT_EQ(bare.err.str(),
              "veldranox-cli: 1 data file and 1 script file written to " + sample.out.str() +
                  "\nveldranox-cli: no error events; no protocol file (--no-protocol-file)\n");

    // Without -o the output goes to the folder of the data file, and the summary for helmi
    // mentions no script file.
    TempFolder helmi;
    test::WriteBytes(helmi / "run1a.dat", test::HelmiBytes({5}));
    Cli h;
    EXPECT_EQ(h.Run({"helmi", "-q", "--no-normalize", (helmi / "run1a.dat").string()}), 0);
    EXPECT_EQ(h.out.str(), "");
    EXPECT_EQ(h.err.str(), "veldranox-cli: 1 data file written to " + helmi.str() +
                               "\nveldranox-cli: no error events; protocol file " +
                               (helmi / "VELDRANOX_protocol.txt").string() + "\n");
}

// A person at a terminal reads the progress line and the summary; files, pipes and scripts
// get the protocol as ever. -q and -v decide either way, the later one counting. A protocol
// printed on the terminal scrolls by as the run goes, and no progress line is drawn into it.
TEST(RunSummary, OnATerminalTheProtocolIsPrintedOnlyWhenAskedFor) {
    Sample sample;
    struct Case {
        std::vector<std::string> options;
        bool terminal;
        // Whether the protocol is expected on standard output or, in the second loop, the sum's
        // line.
        bool printed;
    } cases[] = {
        {{}, false, true},          {{}, true, false},
        {{"-v"}, true, true},       {{"--print-protocol"}, true, true},
        {{"-q"}, false, false},     {{"-v", "--quiet"}, false, false},
        {{"-q", "-v"}, true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"vork", "--single", "-o", sample.out.str()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(sample.Data());
        Cli cli;
        cli.environment.outputOnTerminal = c.terminal;
        // The progress line may be drawn in every case, so whether it appears depends on where the
        // protocol goes.
        cli.environment.progressOnTerminal = true;
        EXPECT_EQ(cli.Run(args), 0) << cli.err.str();
        EXPECT_EQ(cli.out.str().find("VELDRANOX protocol file start at") != std::string::npos,
                  c.printed)
            << testing::PrintToString(c.options) << " terminal " << c.terminal;
        // The progress line is absent just when the protocol is printed on the same terminal. In
        // the first case the protocol goes elsewhere, so both are expected; in the second no
        // protocol is printed and the line is drawn.
        EXPECT_EQ(cli.err.str().find("\r  100% (1 of 1)") != std::string::npos,
                  !(c.printed && c.terminal))
            << testing::PrintToString(c.options) << " terminal " << c.terminal;
        EXPECT_NE(cli.err.str().find("veldranox-cli: no error events; protocol file"),
                  std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(sample.Protocol()));
    }

    // The sum's count of files likewise; its summary on standard error is always there.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sum", "--sample", "1=" + sample.Data(), "-o",
                                         sample.out.str()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Cli cli;
        cli.environment.outputOnTerminal = c.terminal;
        EXPECT_EQ(cli.Run(args), 0) << cli.err.str();
        // One sample of three positions gives three sums. The same sentence serves both streams:
        // bare on standard output, behind the tool's name on standard error.
        const std::string written = "3 summed files written to " + sample.out.str() + "\n";
        EXPECT_EQ(cli.out.str(), c.printed ? written : "") << testing::PrintToString(c.options);
        EXPECT_EQ(cli.err.str(), "veldranox-cli: " + written);
    }
}

TEST(RunSummary, OnATerminalTheProgressLineIsEndedBeforeTheSummary) {
    // The line is redrawn after a carriage return; it must be ended once, before the summary,
    // and nothing may follow the summary's last line.
    Sample sample;
    TempFolder helmi;
    test::WriteBytes(helmi / "run1a.dat", test::HelmiBytes({5}));
    struct Case {
        std::vector<std::string> args;
        std::string progress;  // the last drawing of the line
        std::string summary;   // what follows it
    } cases[] = {
        {{"vork", "-q", "--single", "-o", sample.out.str(), sample.Data()},
         "\r  100% (1 of 1)",
         "veldranox-cli: 1 data file and 1 script file written to " + sample.out.str() + "\n"},
        {{"helmi", "-q", (helmi / "run1a.dat").string()},
         "\r  100% (1 of 1)",
         "veldranox-cli: 1 data file written to " + helmi.str() + "\n"},
    };
    for (const Case& c : cases) {
        Cli cli;
        cli.environment.progressOnTerminal = true;
        EXPECT_EQ(cli.Run(c.args), 0) << c.args[0];
        const std::string err = cli.err.str();
        // Looks for the last drawing, one line feed and the summary in direct succession, so an
        // unended line or anything in between fails.
        EXPECT_NE(err.find(c.progress + "\n" + c.summary), std::string::npos) << err;
        EXPECT_FALSE(err.ends_with("\n\n")) << err;
        // An empty line anywhere would mean that the progress line was ended twice.
        EXPECT_EQ(err.find("\n\n"), std::string::npos) << err;
    }
}

TEST(RunSummary, QuietRunsKeepTheProtocolFileAndNameTheByteOrderToUse) {
    // The files are little-endian and the run reads them as big-endian. A 16-bit count of 200,
    // 0x00C8, would then become 0xC800 or 51200, above the 32767 named in the protocol's error,
    // and the run ends with status 1.
    Sample prepared(true);
    Cli cli;
    EXPECT_EQ(cli.Run({"vork", "-q", "--detectors", "A-A", "--positions", "0-2", "-o",
                       prepared.out.str(), prepared.Data()}),
              1);
    EXPECT_EQ(cli.out.str(), "");
    // Read from the file because -q leaves standard output empty; the errors must still be on
    // record there.
    const std::string protocol = test::ReadBytes(prepared.Protocol());
    EXPECT_NE(protocol.find("   !!!ERROR!!!=Very high (>32767) intensity at channel "),
              std::string::npos);
    const std::string err = cli.err.str();
    // The leading line feed requires the hint to stand at the start of a line of its own.
    EXPECT_NE(err.find("\nveldranox-cli: hint: the spectra look like VORK 'prepared' "
                       "(little-endian) files; convert again with --prepared\n"),
              std::string::npos)
        << err;

    // The reverse mistake: big-endian files read with --prepared, so the hint must advise leaving
    // the option out.
    Sample original;
    Cli other;
    EXPECT_EQ(other.Run({"vork", "--quiet", "--prepared", "--detectors", "A-A", "--positions",
                         "0-2", "-o", original.out.str(), original.Data()}),
              1);
    EXPECT_NE(other.err.str().find("hint: the spectra look like VORK original (big-endian) files; "
                                   "convert again without --prepared\n"),
              std::string::npos);

    // The same files read in their own order give no error and no hint, so the hint follows from
    // how they are read and not from the data alone.
    Cli right;
    EXPECT_EQ(right.Run({"vork", "-q", "--detectors", "A-A", "--positions", "0-2", "-o",
                         original.out.str(), original.Data()}),
              0);
    EXPECT_EQ(right.err.str().find("hint"), std::string::npos);
}

TEST(RunSummary, TheSumHintsAtSamplesReadInTheWrongByteOrderAheadOfItsFigures) {
    // Both samples are read in the wrong order, one in each direction: sample 1 is little-endian
    // and not listed under --prepared, sample 2 is big-endian and listed.
    Sample one(true), two(false);
    Cli cli;
    // Unlike the vork runs above, the sum ends with 0: the wrong order brings advice and does not
    // fail the run.
    EXPECT_EQ(cli.Run({"sum", "--sample", "1=" + one.Data(), "--sample", "2=" + two.Data(),
                       "--prepared", "2", "-o", one.out.str()}),
              0);
    // The whole text is compared, which fixes the order: hints by sample number, then the count of
    // files. Two samples of three positions give three sums, one per position.
    EXPECT_EQ(cli.err.str(),
              "veldranox-cli: hint: the spectra of sample 1 look like VORK 'prepared' "
              "(little-endian) files; to sum them as such, give --prepared 1\n"
              "veldranox-cli: hint: the spectra of sample 2 look like VORK original (big-endian) "
              "files; to sum them as such, leave out --prepared 2\n"
              "veldranox-cli: 3 summed files written to " +
                  one.out.str() + "\n");
    EXPECT_TRUE(std::filesystem::exists(one.out / "SumSample.A00"));  // it sums all the same
}

}  // namespace
}  // namespace vdx
