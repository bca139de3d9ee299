// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli_session.h"
#include "test_support.h"

// What the conversion commands say on standard error at the end of every run, and -q.

namespace vdx {
namespace {

using test::TempFolder;
using Cli = test::CliSession;

// Positions 00 to 02 of detector A, with input and output folders kept apart. The number of files
// matters: a run over positions 0-3 misses one spectrum, while a run over 0-2 misses none.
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
    // Position 03 has no file, which makes the single error event and turns the status to 1. The
    // three spectra present are converted all the same.
    EXPECT_EQ(cli.Run({"vork", "--detectors", "A-A", "--positions", "0-3", "-o", sample.out.str(),
                       sample.Data()}),
              1);
    // The whole stream is compared, so any further line on standard error fails here. The protocol
    // text belongs on standard output.
    EXPECT_EQ(cli.err.str(),
              "veldranox-cli: 3 data files and 1 script file written to " + sample.out.str() +
                  "\nveldranox-cli: 1 error event; protocol file " + sample.Protocol() + "\n");
    EXPECT_NE(cli.out.str().find("VELDRANOX protocol file start at"), std::string::npos);

    Cli bare;
    EXPECT_EQ(
        bare.Run({"vork", "--single", "--no-protocol-file", "-o", sample.out.str(), sample.Data()}),
        0);
    EXPECT_EQ(bare.err.str(),
              "veldranox-cli: 1 data file and 1 script file written to " + sample.out.str() +
                  "\nveldranox-cli: no error events; no protocol file (--no-protocol-file)\n");

    TempFolder helmi;
    // Without -o the result goes beside the data, so the summary must name the input folder. This
    // command writes no script file, and the summary then leaves that part out.
    test::WriteBytes(helmi / "run1a.dat", test::HelmiBytes({5}));
    Cli h;
    EXPECT_EQ(h.Run({"helmi", "-q", (helmi / "run1a.dat").string()}), 0);
    EXPECT_EQ(h.out.str(), "");
    EXPECT_EQ(h.err.str(), "veldranox-cli: 1 data file written to " + helmi.str() +
                               "\nveldranox-cli: no error events; protocol file " +
                               (helmi / "VELDRANOX_protocol.txt").string() + "\n");
}

TEST(RunSummary, QuietRunsKeepTheProtocolFileAndNameTheByteOrderToUse) {
    Sample prepared(true);
    Cli cli;
    // Little-endian files read without --prepared. No position is missing in 0-2, so status 1 can
    // only come from the intensity errors that the swapped bytes cause.
    EXPECT_EQ(cli.Run({"vork", "-q", "--detectors", "A-A", "--positions", "0-2", "-o",
                       prepared.out.str(), prepared.Data()}),
              1);
    EXPECT_EQ(cli.out.str(), "");
    // -q empties standard output only; the errors must still reach the protocol file.
    const std::string protocol = test::ReadBytes(prepared.Protocol());
    EXPECT_NE(protocol.find("   !!!ERROR!!!=Very high (>32767) intensity at channel "),
              std::string::npos);
    const std::string err = cli.err.str();
    EXPECT_NE(err.find("\nveldranox-cli: hint: the spectra look like VORK 'prepared' "
                       "(little-endian) files; convert again with --prepared\n"),
              std::string::npos)
        << err;

    Sample original;
    Cli other;
    EXPECT_EQ(other.Run({"vork", "--quiet", "--prepared", "--detectors", "A-A", "--positions",
                         "0-2", "-o", original.out.str(), original.Data()}),
              1);
    EXPECT_NE(other.err.str().find("hint: the spectra look like VORK original (big-endian) files; "
                                   "convert again without --prepared\n"),
              std::string::npos);

    // The same files in their right order: status 0 and no hint, which shows that the hint above
    // came from the byte order and not from the data.
    Cli right;
    EXPECT_EQ(right.Run({"vork", "-q", "--detectors", "A-A", "--positions", "0-2", "-o",
                         original.out.str(), original.Data()}),
              0);
    EXPECT_EQ(right.err.str().find("hint"), std::string::npos);
}

TEST(RunSummary, TheSumHintsAtSamplesReadInTheWrongByteOrderBeforeSumming) {
    // Both samples are read the wrong way round: sample 1 is little-endian but not listed under
    // --prepared, sample 2 is big-endian but listed. Each needs its own hint, and hints alone
    // leave the status at 0.
    Sample one(true), two(false);
    Cli cli;
    EXPECT_EQ(cli.Run({"sum", "--sample", "1=" + one.Data(), "--sample", "2=" + two.Data(),
                       "--prepared", "2", "-o", one.out.str()}),
              0);
    EXPECT_EQ(cli.err.str(),
              "veldranox-cli: hint: the spectra of sample 1 look like VORK 'prepared' "
              "(little-endian) files; to sum them as such, give --prepared 1\n"
              "veldranox-cli: hint: the spectra of sample 2 look like VORK original (big-endian) "
              "files; to sum them as such, leave out --prepared 2\n");
    EXPECT_TRUE(std::filesystem::exists(one.out / "SumSample.A00"));  // it sums all the same
}

}  // namespace
}  // namespace vdx
