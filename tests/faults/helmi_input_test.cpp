// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../helmi/helmi_fixtures.h"
#include "cli_process.h"
#include "test_support.h"

// HELMI inputs given as pipes and names that a data file cannot carry as they stand: a
// vanadium pipe shared by two letters, a vanadium file that no letter uses, a line break in a
// data file's name. Each runs the built veldranox-cli as a user does.

namespace vdx::faults {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SplitLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// The protocol lines that tell a letter's vanadium spectrum's largest intensity.
std::vector<std::string> MaxIntensityLines(const std::string& protocol) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLf(protocol)) {
        if (line.find("With MAX intensity of") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST(HelmiInputs, AVanadiumPipeOfTwoLettersIsReadOnceAndAnUnusedOneIsSaid) {
    test::TempFolder folder;
    const std::string vanadium = test::HelmiBytes({40, 80, 120, 60});
    for (const char* name : {"run1a.dat", "run1b.dat"}) {
        test::WriteBytes(folder / name, test::HelmiBytes({500}));
    }
    const CliExit shared =
        RunCliProcess({.args = {"helmi", "--vanadium", "/dev/stdin", "--vanadium-of", "a=0",
                                "--vanadium-of", "b=0", "--no-protocol-file", "-o", folder.str(),
                                (folder / "run1a.dat").string(), (folder / "run1b.dat").string()},
                       .standardInput = vanadium});
    EXPECT_EQ(shared.status, 0) << shared.err;
    const std::vector<std::string> lines = MaxIntensityLines(shared.out);
    // Letters a and b, and n, in which the name /dev/stdin ends.
    ASSERT_EQ(lines.size(), 3u) << shared.out;
    for (const std::string& line : lines) {
        EXPECT_EQ(line, lines[0]) << "every letter has the whole spectrum";
    }
    EXPECT_NE(lines[0], "   With MAX intensity of 1");

    // A name that ends in no data-file letter, and no --vanadium-of: no letter uses the file.
    test::WriteBytes(folder / "vanadium_1.dat", vanadium);
    const CliExit unused = RunCliProcess(
        {.args = {"helmi", "--vanadium", (folder / "vanadium_1.dat").string(), "--no-protocol-file",
                  "-o", folder.str(), (folder / "run1a.dat").string()}});
    EXPECT_EQ(unused.status, 0) << unused.err;
    EXPECT_NE(
        unused.err.find("veldranox-cli: the vanadium file " + (folder / "vanadium_1.dat").string() +
                        " is used by no letter: its name ends in no data-file letter; "
                        "assign it with --vanadium-of L=N\n"),
        std::string::npos)
        << unused.err;
    EXPECT_TRUE(MaxIntensityLines(unused.out).empty());
}

TEST(HelmiInputs, ALineBreakInANameStaysOutOfTheTitleAndIsAnErrorEvent) {
    test::TempFolder folder;
    const fs::path raw = folder / "run\n1a.dat";
    test::WriteBytes(raw, test::HelmiBytes({500}));
    const CliExit run = RunCliProcess({.args = {"helmi", "--no-normalize", "--no-protocol-file",
                                                "-o", folder.str(), raw.string()}});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("   !!!ERROR!!!\nThe title of data file run?1a_dat.gda cannot hold a "
                           "line break or other control character: it is written as run?1a.dat\n"),
              std::string::npos)
        << run.out;
    const std::string data = test::ReadBytes(folder / "run\n1a_dat.gda");
    ASSERT_GT(data.size(), 82u);
    EXPECT_EQ(data.substr(0, 12), "run?1a.dat  ");
    EXPECT_EQ(data.find('\n'), 81u) << "a title of one line, then the bank line";
}

}  // namespace
}  // namespace vdx::faults
