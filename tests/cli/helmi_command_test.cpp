// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli_session.h"
#include "test_support.h"

namespace vdx {
namespace {

using test::TempFolder;

using Cli = test::CliSession;

// Runs the helmi command in-process through CliSession on small files in temporary folders, then
// checks the exit status, both output streams and the files written. The statuses tested are 2 for
// a refusal before the run, 1 for a run that finished with errors and 0 for success. A refusal
// must also leave the folder as it was, which is checked by counting its entries, while finished
// runs are checked through the summary in the protocol file and the leading lines of the data
// files.
std::size_t EntriesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The parameter summary inside a protocol file: from its fourth line to the folder lines.
std::vector<std::string> SummaryOf(const std::filesystem::path& protocolFile) {
    // Cutting the file off before the folder lines lets runs with different output folders be
    // compared for equality.
    auto lines = test::SplitCrLf(test::ReadBytes(protocolFile));
    auto end = std::find(lines.begin(), lines.end(), "Reading data from the folder:");
    return {lines.begin() + 3, end - 1};
}

TEST(HelmiCommand, RefusesBadValuesBeforeTouchingAnything) {
    TempFolder folder;
    test::WriteBytes(folder / "runa.dat", test::HelmiBytes({1}));
    test::WriteBytes(folder / "vana.dat", test::HelmiBytes({1}));
    const std::string data = (folder / "runa.dat").string();
    const std::string vana = (folder / "vana.dat").string();
    const std::string missing = (folder / "none.dat").string();
    // One more than the limit of 15. The same file is repeated, so it is the number of options
    // that is refused, not the number of different files.
    std::vector<std::string> sixteen = {"helmi", data};
    for (int i = 0; i < 16; ++i) {
        sixteen.push_back("--vanadium");
        sixteen.push_back(vana);
    }
    // The two bad indexes for --vanadium-of fail at different checks: 'x' is no number and is
    // refused against the fixed range 0 to 14, while 1 is a valid number but one --vanadium file
    // leaves only index 0.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"helmi", "--detector", "q=BS", data}, "--detector: unknown data-file letter 'q'"},
        {{"helmi", "--detector", "ab=BS", data}, "--detector: unknown data-file letter 'ab'"},
        {{"helmi", "--detector", "a=QueltX1", data}, "--detector: 'QueltX1' is no detector name"},
        {{"helmi", "--detector", "aBS", data}, "--detector expects LEFT=RIGHT, not 'aBS'"},
        {{"helmi", "--vanadium-of", "a=0", data}, "--vanadium-of a=0: no --vanadium file"},
        {{"helmi", "--vanadium-of", "b=1", "--vanadium", vana, data},
         "--vanadium-of b=1: N must index the --vanadium files, 0 to 0"},
        {{"helmi", "--vanadium-of", "b=x", data},
         "--vanadium-of must be a whole number from 0 to 14, not 'x'"},
        {{"helmi", "--multiplier", "0", data},
         "--multiplier must be a whole number from 1 to 100000, not '0'"},
        {{"helmi", "--multiplier", "100001", data},
         "--multiplier must be a whole number from 1 to 100000, not '100001'"},
        {{"helmi", "--no-normalize", "--vanadium", vana, data},
         "have no effect with --no-normalize"},
        {sixteen, "at most 15 --vanadium files"},
        {{"helmi"}, "helmi needs at least one DATAFILE"},
        {{"helmi", data, missing}, "data file '" + missing + "' does not exist"},
        {{"helmi", "--vanadium", missing, data}, "vanadium file"},
        {{"helmi", "--script", missing, data}, "script file"},
        {{"helmi", "-o", data, data}, "is not a folder"},
        {{"helmi", "--script"}, "--script needs a value"},
    };
    // Each case gets a session of its own, so the text on the error stream can only come from that
    // case.
    for (const auto& c : cases) {
        Cli cli;
        EXPECT_EQ(cli.Run(c.args), 2) << c.message;
        EXPECT_NE(cli.err.str().find(c.message), std::string::npos) << cli.err.str();
        EXPECT_TRUE(cli.out.str().empty());
    }
    // Counted once after all cases: only the two input files may be there, so no refused command
    // left a protocol or data file behind.
    EXPECT_EQ(EntriesIn(folder.path()), 2u);
}

// The script has the "#Detectors:" heading but no assignment line under it, and that alone makes
// it unreadable. The error text is compared whole, so nothing else may be printed with it.
TEST(HelmiCommand, AScriptThatCannotBeReadStopsBeforeTheRun) {
    TempFolder folder;
    test::WriteBytes(folder / "runa.dat", test::HelmiBytes({1}));
    test::WriteBytes(folder / "setup.py", "#Detectors:\nrun()\n");
    Cli cli;
    EXPECT_EQ(cli.Run({"helmi", "--script", (folder / "setup.py").string(),
                       (folder / "runa.dat").string()}),
              2);
    EXPECT_EQ(cli.err.str(), "Script file read ERROR!!!\nCheck this file!\n");
    EXPECT_TRUE(cli.out.str().empty());
    EXPECT_EQ(EntriesIn(folder.path()), 2u);
}

// Scripts written on Linux end their lines with LF alone.
TEST(HelmiCommand, ReadsAScriptWithLfLineEnds) {
    TempFolder in, out;
    test::WriteBytes(in / "runa.dat", test::HelmiBytes({1}));
    test::WriteBytes(in / "setup.py", "#Detectors:\n#-a-QueltR6\nrun()\n");
    Cli cli;
    EXPECT_EQ(cli.Run({"helmi", "--script", (in / "setup.py").string(), "--no-normalize", "-o",
                       out.str(), (in / "runa.dat").string()}),
              0)
        << cli.err.str();
    EXPECT_EQ(test::SplitCrLf(test::ReadBytes(out / "runa_dat.gda"))[1].substr(0, 8), "BANK 13 ");
}

// The folder must stay the first member: the three paths are initialised from it in order of
// declaration, before the constructor body writes the files. The vanadium files start with
// different counts, 4 and 5, and their names end in different letters, so a test can tell which
// one was used and why.
struct HelmiSet {
    TempFolder in;
    std::string script = (in / "setup.py").string();
    std::string vanaB = (in / "vana_b.dat").string();
    std::string vanaX = (in / "vana_x.dat").string();
    HelmiSet() {
        test::WriteBytes(script,
                         test::ScriptWithBlock({"#-a-QueltR5", "#-b-QueltR6", "#-c-QueltL7"}));
        test::WriteBytes(vanaB, test::HelmiBytes({4}));
        test::WriteBytes(vanaX, test::HelmiBytes({5}));
        for (const char* name : {"runa.dat", "runb.dat", "runc.dat"}) {
            test::WriteBytes(in / name, test::HelmiBytes({10}));
        }
    }
    std::string Data(const char* name) const { return (in / name).string(); }
};

// Both runs ask for the same conversion with the options in another order and spelling: "bs"
// against "BS", "--multiplier 3" against "--multiplier=3", "-o" against "--output". The two
// --vanadium files keep their order, because "a=1" counts them from 0 and so means vana_x.dat.
TEST(HelmiCommand, MapsTheOptionsOntoTheSetUpStepsWhateverTheirOrder) {
    HelmiSet set;
    TempFolder first, second;
    Cli one;
    ASSERT_EQ(
        one.Run({"helmi", "--vanadium-of", "a=1", "--detector", "b=bs", "-o", first.str(),
                 "--multiplier", "3", set.Data("runc.dat"), "--vanadium", set.vanaB, "--vanadium",
                 set.vanaX, "--script", set.script, set.Data("runa.dat"), set.Data("runb.dat")}),
        0)
        << one.err.str();
    Cli two;
    ASSERT_EQ(two.Run({"helmi", set.Data("runc.dat"), set.Data("runa.dat"), set.Data("runb.dat"),
                       "--script", set.script, "--vanadium", set.vanaB, "--vanadium", set.vanaX,
                       "--multiplier=3", "--detector=b=BS", "--vanadium-of", "a=1", "--output",
                       second.str()}),
              0)
        << two.err.str();

    const std::string printed = one.out.str();
    EXPECT_EQ(printed.rfind("VELDRANOX protocol file start at\n", 0), 0u);
    EXPECT_NE(printed.find("\nNumber of files to convert: 3\n"), std::string::npos);
    EXPECT_NE(printed.find("\nProgram encountered no errors!\n"), std::string::npos);

    // Hand assignments win over the script and over the vanadium files' own letters.
    auto summary = SummaryOf(first / "VELDRANOX_protocol.txt");
    // The block covers each source of an assignment: 'a' has its detector from the script and its
    // vanadium file by index, 'b' has its detector from the option and its vanadium file by that
    // file's own letter, and 'c' has no vanadium file and so no "normalize to" line.
    const std::vector<std::string> assignments = {"Normalize spectra:",
                                                  "    YES",
                                                  "Intensity multiplier: 3",
                                                  "Current detector name assignments:",
                                                  "    'a' is QueltR5 :: normalize to:",
                                                  "     " + set.vanaX,
                                                  "    'b' is BS :: normalize to:",
                                                  "     " + set.vanaB,
                                                  "    'c' is QueltL7",
                                                  "Fix negative intensity values:",
                                                  "    YES"};
    // Searched as one unbroken run of lines, so an extra or reordered line within the block fails
    // the test.
    EXPECT_NE(std::search(summary.begin(), summary.end(), assignments.begin(), assignments.end()),
              summary.end());
    // The data files were named in different orders too, and the summary must not depend on that.
    EXPECT_EQ(summary, SummaryOf(second / "VELDRANOX_protocol.txt"));

    // 5 x 3 x 10 / 5 and 4 x 3 x 10 / 4.
    auto a = test::SplitCrLf(test::ReadBytes(first / "runa_dat.gda"));
    EXPECT_EQ(a[0].substr(0, 40), "runa.dat Normalized to: vana_x.dat * 3  ");
    EXPECT_EQ(a[1].substr(0, 8), "BANK 12 ");
    EXPECT_EQ(a[2].substr(0, 8), "      30");
    EXPECT_EQ(test::ReadBytes(first / "runb_dat.gda").substr(0, 40),
              "runb.dat Normalized to: vana_b.dat * 3  ");
    // The files are compared byte for byte, including runc_dat.gda, which no vanadium spectrum
    // applies to.
    for (const char* name : {"runa_dat.gda", "runb_dat.gda", "runc_dat.gda"}) {
        EXPECT_EQ(test::ReadBytes(first / name), test::ReadBytes(second / name)) << name;
    }
}

// The name run5.dat ends in a digit, so no letter selects a detector. The file is reported as an
// error, hence status 1, but it is still converted.
TEST(HelmiCommand, ScriptAloneIsNamedAndErrorsGiveStatusOne) {
    HelmiSet set;
    TempFolder out;
    test::WriteBytes(set.in / "run5.dat", test::HelmiBytes({-4, 6}));
    Cli cli;
    EXPECT_EQ(cli.Run({"helmi", "--script", set.script, "--no-normalize", "--no-fix-negative", "-o",
                       out.str(), set.Data("run5.dat")}),
              1);
    EXPECT_NE(cli.out.str().find("\nFilename of run5.dat does not end with a proper letter!\n"),
              std::string::npos);
    auto summary = SummaryOf(out / "VELDRANOX_protocol.txt");
    EXPECT_NE(std::find(summary.begin(), summary.end(), "(from file " + set.script + ")"),
              summary.end());
    auto data = test::SplitCrLf(test::ReadBytes(out / "run5_dat.gda"));
    EXPECT_EQ(data[1].substr(0, 7), "BANK 12");  // "a" of the script
    // Each count takes eight columns. The -4 comes through unchanged because --no-fix-negative is
    // given.
    EXPECT_EQ(data[2].substr(0, 16), "      -4       6");

    TempFolder quiet;
    Cli again;
    // Without the protocol file the run still writes its data file and returns 0.
    EXPECT_EQ(again.Run({"helmi", "--no-protocol-file", "-o", quiet.str(), set.Data("runa.dat")}),
              0);
    EXPECT_FALSE(std::filesystem::exists(quiet / "VELDRANOX_protocol.txt"));
    EXPECT_TRUE(std::filesystem::exists(quiet / "runa_dat.gda"));
}

// The message is a hint and not an error: the run that prints it also returns 0. The run with
// --no-normalize comes first and shows that an explicit choice keeps the hint away; its output
// then serves as the reference for the second run.
TEST(HelmiCommand, SaysWhenNormalisationIsOnButNoLetterHasAVanadiumSpectrum) {
    HelmiSet set;
    const std::string told = "normalisation is on, but no letter has a vanadium spectrum";
    TempFolder plain, unnormalised;
    Cli off;
    EXPECT_EQ(off.Run({"helmi", "--no-normalize", "-o", plain.str(), set.Data("runa.dat")}), 0);
    EXPECT_EQ(off.err.str().find(told), std::string::npos) << off.err.str();
    Cli on;
    EXPECT_EQ(on.Run({"helmi", "-o", unnormalised.str(), set.Data("runa.dat")}), 0);
    EXPECT_NE(on.err.str().find("veldranox-cli: " + told +
                                ": the data files are written "
                                "unnormalised (give --vanadium FILE, or --no-normalize)\n"),
              std::string::npos)
        << on.err.str();
    // The files are the unnormalised ones, as they were.
    EXPECT_EQ(test::ReadBytes(unnormalised / "runa_dat.gda"),
              test::ReadBytes(plain / "runa_dat.gda"));
}

// A vanadium file of the wrong size is dropped, not fatal: the data file is still written, but the
// run ends with status 1.
TEST(HelmiCommand, RefusesAVanadiumFileThatIsNotOneSpectrumsSize) {
    HelmiSet set;
    const std::string garbage = (set.in / "garbage.txt").string();
    test::WriteBytes(garbage, std::string(200'000, '\x37'));
    TempFolder out;
    Cli cli;
    EXPECT_EQ(cli.Run({"helmi", "--vanadium", garbage, "-o", out.str(), set.Data("runa.dat")}), 1);
    const std::string refused = "Vanadium spectrum " + garbage +
                                " holds 200000 bytes, not the 15600 bytes of one spectrum: it is "
                                "not used";
    // The refusal is expected twice: on the error stream after the program's name, and in the
    // printed protocol as a line of its own.
    EXPECT_NE(cli.err.str().find("veldranox-cli: " + refused), std::string::npos) << cli.err.str();
    EXPECT_NE(cli.out.str().find("\n" + refused + "\n"), std::string::npos);
    // A normalised file names its vanadium file in the title line, so a title without "Normalized"
    // shows that the refused file was not applied.
    EXPECT_EQ(test::SplitCrLf(test::ReadBytes(out / "runa_dat.gda"))[0].find("Normalized"),
              std::string::npos);
}

}  // namespace
}  // namespace vdx
