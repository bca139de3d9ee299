// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_session.h"
#include "core/paths.h"
#include "test_support.h"

// veldranox-cli polefigure: the text form, the columns for texture software, the JSON (parsed
// back by a JSON library of its own), the output file and the exit status.

namespace vdx {
namespace {

using test::TempFolder;
using Cli = test::CliSession;

// Detector B at positions 03 to 05 of a sample whose peak at channels 98..102 (time of flight
// 6336 to 6592) stands 10, 20 and 30 counts per channel above a flat 40; position 05 is
// missing from the folder in the fixtures that say so.
struct PoleFigureFixture {
    TempFolder folder;
    std::string data;
    explicit PoleFigureFixture(bool withMissing = false) {
        for (int p = 3; p <= 5; ++p) {
            if (withMissing && p == 5) continue;
            std::vector<std::uint16_t> counts(3100, 40);
            // With p - 2 the five channels hold 50, 60 and 70 counts at positions 03, 04 and 05,
            // so their sums without a background are 250, 300 and 350.
            for (int i = 98; i <= 102; ++i) counts[static_cast<std::size_t>(i)] = 40 + 10 * (p - 2);
            test::WriteBytes(folder / ("steel.B0" + std::to_string(p)), test::VorkBytes(counts));
        }
        // Position 03 is written in both forms of the fixture, so this path names a file that
        // exists.
        data = (folder / "steel.B03").string();
    }
};

// Limits a run to the fixture's three points. Position 05 is asked for by name, so a run must
// report it as missing when its file is not there.
const std::vector<std::string> Range = {"--detectors", "B-B", "--positions", "3-5"};

// Inserts the range right behind the command name, which must be args[0]; with an empty list,
// begin() + 1 would lie past the end.
std::vector<std::string> With(std::vector<std::string> args) {
    args.insert(args.begin() + 1, Range.begin(), Range.end());
    return args;
}

// Splits at line feeds and drops them. Empty lines are kept, but text after the last line feed is
// not returned: "a\n\nb" gives "a" and "".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The same window is given twice, as a separate argument and after an equals sign. Both spellings
// must be read, and the repeated window gets a block of its own.
TEST(PoleFigureCommand, PrintsOneBlockPerWindow) {
    PoleFigureFixture f;
    Cli cli;
    ASSERT_EQ(cli.Run(With({"polefigure", "--tof", "6336:6592", "--tof=6336:6592", "--background",
                            "none", f.data})),
              0)
        << cli.err.str();
    EXPECT_EQ(cli.err.str(), "");
    // Channel 98 has the time 99 x 64 = 6336 and channel 102 has 103 x 64 = 6592, so both window
    // ends are included. The uncertainty is the square root of the sum, such as 15.811388 for 250.
    // Phi wraps at 360: 356.40 is followed by 1.40.
    const std::vector<std::string> expected = {
        "# Intensity pole figure of sample steel",
        "# folder: " + f.folder.str(),
        "# time of flight of channel i (from 0) = (i + 1) x 64 microseconds, as the bank line of "
        "the GSAS data files states",
        "# read as VORK original spectra (big-endian)",
        "# not normalized by a vanadium spectrum",
        "# no monitor counts read: every monitor value is 1",
        "# no background subtracted",
        "# 3 points, 0 without a value",
        "# columns: detector position chi phi intensity uncertainty",
        "",
        "# window 1: 6336 to 6592 microseconds (channels 98 to 102), mean intensity 300",
        "B 03 85.00 351.40 250 15.811388",
        "B 04 85.00 356.40 300 17.320508",
        "B 05 85.00 1.40 350 18.708287",
        "",
        "# window 2: 6336 to 6592 microseconds (channels 98 to 102), mean intensity 300",
        "B 03 85.00 351.40 250 15.811388",
        "B 04 85.00 356.40 300 17.320508",
        "B 05 85.00 1.40 350 18.708287",
    };
    EXPECT_EQ(Lines(cli.out.str()), expected);
}

TEST(PoleFigureCommand, NamesMissingFilesAndExitsWithOne) {
    PoleFigureFixture f(true);
    Cli cli;
    // The bounds lie between channel times: 6300 / 64 = 98.4 and 6600 / 64 = 103.1, so 99 x 64 to
    // 103 x 64 fall inside and the channels are again 98 to 102. The missing point gives status 1,
    // yet the other points are still printed.
    EXPECT_EQ(cli.Run(With({"polefigure", "--tof", "6300:6600", f.data})), 1);
    EXPECT_EQ(cli.err.str(), "veldranox-cli: 1 point has no value\n");
    const std::vector<std::string> lines = Lines(cli.out.str());
    // The lines below are read by index, so a shorter output must stop the test here.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[6],
              "# less a linear background through the mean of 5 channels on each side "
              "of the window");
    EXPECT_EQ(lines[7], "# 3 points, 1 without a value");
    EXPECT_EQ(lines[8], "#   steel.B05: missing");
    // The flat 40 takes 5 x 40 = 200 from each sum, leaving 50 and 100. Their mean is 75 because
    // the missing point does not count.
    EXPECT_EQ(lines[11],
              "# window 1: 6300 to 6600 microseconds (channels 98 to 102), mean "
              "intensity 75");
    // The 21 characters end with the space after 50, which pins the whole intensity and leaves the
    // uncertainty unchecked.
    EXPECT_EQ(lines[12].substr(0, 21), "B 03 85.00 351.40 50 ");
    EXPECT_EQ(lines.size(), 14u);
}

TEST(PoleFigureCommand, WritesColumnsForTextureSoftwareToAFile) {
    PoleFigureFixture f;
    Cli cli;
    const std::string out = (f.folder / "b.txt").string();
    ASSERT_EQ(cli.Run(With({"polefigure", "--columns", "--background", "none", "--tof", "6336:6592",
                            "-o", out, f.data})),
              0);
    EXPECT_EQ(cli.out.str(), "");
    // The whole file is compared: no header, no uncertainty column, and CR LF at the line ends.
    EXPECT_EQ(test::ReadBytes(out), "85.00 351.40 250\r\n85.00 356.40 300\r\n85.00 1.40 350\r\n");
}

TEST(PoleFigureCommand, JsonHoldsEveryPoint) {
    PoleFigureFixture f(true);
    Cli cli;
    // The second window, 64 to 640, covers channels 0 to 9, at the very start of the spectrum
    // where no channel lies below it.
    EXPECT_EQ(
        cli.Run(With({"polefigure", "--json", "--tof", "6336:6592", "--tof", "64:640", f.data})),
        1);
    const nlohmann::json doc = nlohmann::json::parse(cli.out.str());
    EXPECT_EQ(doc["sample"], "steel");
    EXPECT_EQ(doc["backgroundChannels"], 5);
    // On a const document operator[] needs the element to exist, so the array sizes are asserted
    // before elements are read.
    ASSERT_EQ(doc["windows"].size(), 2u);
    EXPECT_EQ(doc["windows"][0]["firstChannel"], 98);
    EXPECT_EQ(doc["windows"][1]["lastChannel"], 9);
    ASSERT_EQ(doc["points"].size(), 3u);
    const nlohmann::json& first = doc["points"][0];
    EXPECT_EQ(first["detector"], "B");
    EXPECT_EQ(first["position"], 3);
    EXPECT_EQ(first["chi"], 85.0);
    EXPECT_EQ(first["phi"], 351.4);
    EXPECT_EQ(first["intensity"][0], 50.0);
    // The spectrum is flat around channels 0 to 9, so sum and background cancel to 0.
    EXPECT_EQ(first["intensity"][1], 0.0);
    // The missing point keeps its place in the array, unlike in the text form, and carries a
    // problem instead of an intensity.
    EXPECT_EQ(doc["points"][2]["problem"], "missing");
    EXPECT_FALSE(doc["points"][2].contains("intensity"));
}

TEST(PoleFigureCommand, RefusesBadArguments) {
    PoleFigureFixture f;
    struct Case {
        std::vector<std::string> args;
        // Searched for as a part of standard error, so an entry may give just the option's name,
        // as the --background case does.
        const char* message;
    } cases[] = {
        {{"polefigure", f.data}, "polefigure needs a window: --tof FROM:TO"},
        {{"polefigure", "--tof", "6336", f.data},
         "--tof expects FROM:TO in microseconds such as 4200:4500, not '6336'"},
        {{"polefigure", "--tof", "a:7", f.data},
         "--tof expects FROM:TO in microseconds such as 4200:4500, not 'a:7'"},
        {{"polefigure", "--tof", "700:600", f.data},
         "--tof: the window 700:600 does not run from a smaller to a larger time"},
        {{"polefigure", "--tof", "6336:6592", "--background", "0", f.data}, "--background"},
        {{"polefigure", "--tof", "6336:6592", "--single", f.data},
         "polefigure takes a whole sample: --single does not apply"},
        {{"polefigure", "--tof", "6336:6592", "--json", "--columns", f.data},
         "--json and --columns exclude each other"},
        {{"polefigure", "--tof", "6336:6592", "--json=1", f.data}, "--json takes no value"},
    };
    for (const Case& c : cases) {
        Cli cli;
        // Status 2 marks refused arguments, as opposed to 1 for a run that finished with a point
        // missing.
        EXPECT_EQ(cli.Run(c.args), 2) << c.message;
        EXPECT_NE(cli.err.str().find(c.message), std::string::npos) << cli.err.str();
        EXPECT_EQ(cli.out.str(), "");
    }
}

}  // namespace
}  // namespace vdx
