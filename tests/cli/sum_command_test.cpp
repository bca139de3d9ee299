// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../sum/sum_fixtures.h"
#include "cli_session.h"
#include "test_support.h"

namespace vdx {
namespace {

using test::SummedValues;
using test::VorkBytes;

// What one run of the command leaves behind. The status starts at -1, which no test here expects,
// so a status that was never filled in cannot pass for 0, 1 or 2.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Each call has a session of its own, so the strings compared hold the output of one run alone.
// args is taken by value because "sum" is put in front of it. decimalSeparator stands for the
// system's number format and must be in the environment before Run; a --decimal-separator among
// the arguments takes precedence over it.
CliRun RunSum(std::vector<std::string> args, char decimalSeparator = '.') {
    args.insert(args.begin(), "sum");
    test::CliSession session;
    session.environment.decimalSeparator = decimalSeparator;
    CliRun run;
    run.status = session.Run(args);
    run.out = session.out.str();
    run.err = session.err.str();
    return run;
}

// Two small samples: steel (original files A00, A01) and iron ('prepared' files A00, A01).
struct SumCommandFixture {
    // root must stay the first member: members are initialised in the order of their declaration,
    // and the three paths below are built from it.
    test::TempFolder root;
    std::filesystem::path one = root / "one";
    std::filesystem::path two = root / "two";
    std::filesystem::path out = root / "out";

    // The flag of VorkBytes selects the byte order, true for 'prepared' files. The first channels
    // are chosen so that every pairing of the samples has its own sum (110, 120, 210 or 220),
    // which lets a test tell from one number which positions were added.
    SumCommandFixture() {
        for (const auto& folder : {one, two, out}) std::filesystem::create_directory(folder);
        test::WriteBytes(one / "steel.A00", VorkBytes({100, 7}, false));
        test::WriteBytes(one / "steel.A01", VorkBytes({200}, false));
        test::WriteBytes(two / "iron.A00", VorkBytes({10}, true));
        test::WriteBytes(two / "iron.A01", VorkBytes({20}, true));
    }
    // A sample is named by one of its files and the sum finds the others. Sample 1 is named by its
    // position 00 and sample 2 by its 01, so both ways of naming are used.
    std::string Sample1() const { return "1=" + (one / "steel.A00").string(); }
    std::string Sample2() const { return "2=" + (two / "iron.A01").string(); }
};

// All per-sample options in one run, each bound to its sample by the number before "=". Status 0
// is expected although two outputs hold one sample only: partial files are reported, not treated
// as a failure.
TEST(SumCommand, SumsTheSamplesWithTheirOptions) {
    SumCommandFixture f;
    // A count stands before the "$" marker of its position: 100 for position 00 and 50 for 01. The
    // file has none for the other 70 positions, which is what the first message on standard error
    // tells.
    test::WriteBytes(f.one / "steel.prot", "x 100 $00 x 50 $01\r\n");
    // The decimal comma is deliberate: this run has ',' as the system's separator, so the
    // coefficient reads as 1 and leaves the counts as they are.
    test::WriteBytes(f.one / "coefficients.txt", " 1,0 ;A\r\n");
    CliRun run = RunSum({"--sample", f.Sample1(), "--sample=" + f.Sample2(), "--monitors",
                         "1=" + (f.one / "steel.prot").string(), "--coefficients",
                         "1=" + (f.one / "coefficients.txt").string(), "--prepared", "2",
                         "--rotate", "2=-5", "-o", f.out.string(), "--name", "Total"},
                        ',');
    EXPECT_EQ(run.status, 0) << run.err;
    // Total.A01 has sample 1 alone, Total.A71 sample 2 alone (it is turned by one position).
    EXPECT_EQ(run.out, "3 summed files written to " + f.out.string() +
                           "\npartial: Total.A01: sample 1\npartial: Total.A71: sample 2\n");
    // A rotation can bring any position to the output: the positions without a count are told.
    EXPECT_EQ(run.err, "veldranox-cli: the monitor file of sample 1 (" +
                           (f.one / "steel.prot").string() +
                           ") gives monitor counts for 2 of the 72 positions 00 to 71; the "
                           "others count as 1\n"
                           "veldranox-cli: 3 summed files written to " +
                           f.out.string() +
                           "\nveldranox-cli: 2 summed files hold fewer than both samples: "
                           "their counts are those of the samples that had the file, lower than "
                           "the others' (see Total_protocol.txt):\n"
                           "  Total.A01: sample 1\n  Total.A71: sample 2\n");
    EXPECT_TRUE(std::filesystem::exists(f.out / "Total_protocol.txt"));
    // Sample 2 turned by -5 degrees: its position 01 feeds 00 and its 00 feeds 71.
    EXPECT_EQ(SummedValues(f.out / "Total.A00")[0], 100 + 20);
    // Only steel has a count in channel 1; iron was written with one value and adds nothing here.
    EXPECT_EQ(SummedValues(f.out / "Total.A00")[1], 7);
    // Position 01 was measured with half the monitor count of position 00, so its counts are
    // scaled by 100 / 50 and 200 becomes 400.
    EXPECT_EQ(SummedValues(f.out / "Total.A01")[0], 200 * 100 / 50);
    // The rotation wraps round: one position is 5 degrees and there are 72, so position 00 turned
    // by -5 degrees becomes 71 instead of falling off the low end.
    EXPECT_EQ(SummedValues(f.out / "Total.A71")[0], 10);
}

TEST(SumCommand, FindsSampleFilesWhateverTheirCaseAndMakesTheOutputFolder) {
    SumCommandFixture f;
    const std::filesystem::path out = f.root / "summed";
    // The disk has steel.A00, so this name matches only if letter case is ignored. Without --name
    // the outputs are called SumSample.
    CliRun run = RunSum({"--sample", "1=" + (f.one / "STEEL.a00").string(), "-o", out.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "veldranox-cli: created the output folder " + out.string() +
                           "\nveldranox-cli: 2 summed files written to " + out.string() + "\n");
    EXPECT_EQ(SummedValues(out / "SumSample.A01")[0], 200);

    // A sum refused for a monitor file that does not read makes no folder.
    test::WriteBytes(f.one / "bad.prot", "1500 $07");
    // The monitor file starts with the digits of its count, with nothing before them, and is
    // refused for that. Inputs therefore have to be read before the output folder is created, or
    // the check below would find an empty folder.
    CliRun refused =
        RunSum({"--sample", f.Sample1(), "--monitors", "1=" + (f.one / "bad.prot").string(), "-o",
                (f.root / "never").string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_FALSE(std::filesystem::exists(f.root / "never"));
}

// With no -o the outputs land among the measured files. The default name SumSample differs from
// steel, so no input is replaced.
TEST(SumCommand, WritesIntoSampleOnesFolderByDefault) {
    SumCommandFixture f;
    CliRun run = RunSum({"--sample", f.Sample1()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "2 summed files written to " + f.one.string() + "\n");
    EXPECT_EQ(SummedValues(f.one / "SumSample.A01")[0], 200);
}

TEST(SumCommand, RefusesBadOptionsBeforeReadingOrWriting) {
    SumCommandFixture f;
    const std::string s1 = f.Sample1();
    const std::string o = f.out.string();
    // Every case is expected to end with status 2. The text in says is a fragment of the message,
    // so paths around it need not be spelled out. For --rotate three separate rules are tried: 181
    // is out of range, 5.5 is not whole, and 7 and -1 are in range but not multiples of 5.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "sum needs sample 1"},
        {{"--sample", f.Sample2(), "-o", o}, "sum needs sample 1"},
        {{"--sample", "4=" + (f.one / "steel.A00").string()},
         "--sample must be a whole number from 1 to 3"},
        {{"--sample", s1, "--sample", s1}, "--sample is given twice for sample 1"},
        {{"--sample", s1, "--monitors", "1=-", "--coefficients", "1=-"},
         "only one file can be read from standard input (-)"},
        {{"--sample", "1=" + (f.one / "steel.B00").string()}, "does not exist"},
        {{"--sample", "1=" + f.one.string()}, "is a folder"},
        {{"--sample", s1, "--rotate", "1=181"}, "--rotate must be a whole number from -180 to 180"},
        {{"--sample", s1, "--rotate", "1=5.5"}, "--rotate must be a whole number"},
        {{"--sample", s1, "--rotate", "1=7"}, "--rotate takes multiples of 5 degrees"},
        {{"--sample", s1, "--rotate", "1=-1"}, "--rotate takes multiples of 5 degrees"},
        {{"--sample", s1, "--rotate", "1"}, "--rotate expects LEFT=RIGHT"},
        {{"--sample", s1, "--prepared", "2"},
         "--prepared 2 is given, but sample 2 has no --sample"},
        {{"--sample", s1, "--monitors", "3=" + (f.one / "steel.A01").string()}, "sample 3 has no"},
        {{"--sample", s1, "--coefficients", "1=" + (f.one / "none.txt").string()},
         "does not exist"},
        {{"--sample", s1, "-o", (f.one / "steel.A01").string()}, "is not a folder"},
        {{"--sample", s1, "--name", ""}, "--name must not be empty"},
        {{"--sample", s1, "--name", "sub/Total"}, "--name is a file name without folder"},
        {{"--sample", s1, (f.one / "steel.A01").string()}, "sum takes no operands"},
        {{"--sample", s1, "--unknown"}, "unknown option --unknown"},
        {{"--sample", s1, "--decimal-separator", ";"},
         "--decimal-separator must be '.' or ',', not ';'"},
    };
    for (const auto& c : cases) {
        CliRun run = RunSum(c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A refusal speaks on standard error alone, so a script that reads standard output gets
        // nothing from it.
        EXPECT_EQ(run.out, "") << c.says;
    }
    // Checked once after all cases, as they share the fixture. Both folders matter: the cases
    // without -o would have written into sample 1's folder.
    EXPECT_TRUE(test::FileNamesIn(f.out).empty());
    EXPECT_EQ(test::FileNamesIn(f.one), (std::vector<std::string>{"steel.A00", "steel.A01"}));
}

TEST(SumCommand, RefusesInputFilesThatDoNotRead) {
    SumCommandFixture f;
    // A number runs up to the next blank, not to the line end. Here the line break follows the
    // digits directly, so it becomes part of the text that fails to convert and shows up in the
    // expected message.
    test::WriteBytes(f.root / "bad.txt", " 0.9864\r\n 1.0 \r\n ;A");
    test::WriteBytes(f.root / "unknown.txt", " 0.9864 \r\n");
    test::WriteBytes(f.root / "bad.prot", "x 1x5 $01\r\n");
    test::WriteBytes(f.root / "short.prot", "1500 $01\r\n");
    struct Case {
        std::string option;
        std::string file;
        const char* firstLine;
    } cases[] = {
        {"--coefficients", "bad.txt", "'0.9864\r\n' is not a valid floating point value\n"},
        {"--coefficients", "unknown.txt",
         "veldranox-cli: the detector coefficients file of sample 2 is in neither form"},
        {"--monitors", "bad.prot", "'1x5' is not a valid integer value\n"},
        {"--monitors", "short.prot", "Protocol file read ERROR!!!\nCheck this file!\n"},
    };
    for (const auto& c : cases) {
        // The faulty file is given to sample 2 while sample 1 is fine, so the message has to take
        // the sample number from the option.
        CliRun run = RunSum({"--sample", f.Sample1(), "--sample", f.Sample2(), c.option,
                             "2=" + (f.root / c.file).string(), "-o", f.out.string()});
        EXPECT_EQ(run.status, 2) << c.file;
        // rfind with position 0 can match only at the very start, so this checks that the error
        // begins with the expected text.
        EXPECT_EQ(run.err.rfind(c.firstLine, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("sample 2"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(test::FileNamesIn(f.out).empty());
}

// The system's separator is kept; a number that does not read with it says which separator
// that was and how to read the file with the other.
TEST(SumCommand, ReadsCoefficientsWithTheSystemsOrTheGivenDecimalSeparator) {
    SumCommandFixture f;
    const std::string point = (f.root / "point.txt").string();
    const std::string comma = (f.root / "comma.txt").string();
    test::WriteBytes(point, " 1.0283 ;A\r\n");
    test::WriteBytes(comma, " 1,0283 ;A\r\n");
    // Each hint names the separator in use, where it came from and the option that selects the
    // other one.
    const std::string ofSystem =
        "(numbers are read with the decimal separator ',' of the system's number format; to "
        "read them with '.', give --decimal-separator .)\n";
    const std::string ofOption =
        "(numbers are read with the decimal separator '.' given by --decimal-separator; to "
        "read them with ',', give --decimal-separator ,)\n";
    // The first two cases pair a file with the wrong separator, once from the system and once from
    // the option. The next two give an option that contradicts the system and must win; the last
    // needs no option at all.
    struct Case {
        char system;
        std::vector<std::string> options;
        std::string file;
        std::string refusal;  // empty: summed
    } cases[] = {
        {',',
         {},
         point,
         "'1.0283' is not a valid floating point value\n(in the detector coefficients file of "
         "sample 1: " +
             point + ")\n" + ofSystem},
        {'.',
         {"--decimal-separator", "."},
         comma,
         "'1,0283' is not a valid floating point value\n(in the detector coefficients file of "
         "sample 1: " +
             comma + ")\n" + ofOption},
        {',', {"--decimal-separator", "."}, point, ""},
        {'.', {"--decimal-separator=,"}, comma, ""},
        {',', {}, comma, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--sample",    f.Sample1(), "--coefficients",
                                         "1=" + c.file, "-o",        f.out.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun run = RunSum(args, c.system);
        EXPECT_EQ(run.status, c.refusal.empty() ? 0 : 2) << c.file;
        if (!c.refusal.empty()) {
            // The whole text is compared, since the hint is of use only if it names the right
            // source and the right alternative.
            EXPECT_EQ(run.err, c.refusal) << c.file;
        }
    }
}

TEST(SumCommand, RefusesAnOutputThatReplacesASample) {
    SumCommandFixture f;
    // The folder is reached by a detour through ".." and the name differs from iron only in case.
    // Both must be seen through: the outputs IRON.A00 and IRON.A01 would replace sample 2 where
    // letter case is ignored.
    CliRun run = RunSum({"--sample", f.Sample1(), "--sample", f.Sample2(), "-o",
                         (f.root / "out" / ".." / "two").string(), "--name", "IRON"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("sample No.2"), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadBytes(f.two / "iron.A01"), VorkBytes({20}, true));
    EXPECT_EQ(test::FileNamesIn(f.two), (std::vector<std::string>{"iron.A00", "iron.A01"}));
}

TEST(SumCommand, TellsWhatCouldNotBeWritten) {
    SumCommandFixture f;
    // A folder standing where the output file should go makes that one write fail, while
    // SumSample.A00 can still be written.
    std::filesystem::create_directory(f.out / "SumSample.A01");
    CliRun run = RunSum({"--sample", f.Sample1(), "-o", f.out.string()});
    // Status 1, unlike the 2 of a refusal, means that the sum ran but did not write everything.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "1 summed file written to " + f.out.string() + "\n");
    EXPECT_EQ(run.err, "veldranox-cli: 1 summed file written to " + f.out.string() +
                           "\nveldranox-cli: 1 summed file could not be written to the folder " +
                           f.out.string() + "!\n  SumSample.A01\n");

    test::WriteBytes(f.one / "lead.dat", "not a spectrum");
    // The named file exists, so the command is not refused with status 2. The sum runs, finds
    // nothing it can write and still reports its count of 0 on standard output.
    run = RunSum({"--sample", "1=" + (f.one / "lead.dat").string(), "--name", "Other"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0 summed files written to " + f.one.string() + "\n");
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vdx
