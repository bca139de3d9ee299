// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "cli_session.h"
#include "instruments/conversion_settings.h"
#include "sum/sum_inputs.h"

namespace vdx {
namespace {

std::string RangeText(IntegerRange range) {
    return std::to_string(range.lowest) + ".." + std::to_string(range.highest);
}

// The help is written by hand; the ranges it states must be those the options accept.
TEST(CliHelp, StatesTheRangesTheOptionsAccept) {
    test::CliSession cli;
    ASSERT_EQ(cli.Run({"--help"}), 0);
    const std::string help = cli.out.str();
    EXPECT_EQ(help.rfind("veldranox-cli - ", 0), 0u);
    struct Case {
        const char* line;  // the start of the option's line
        IntegerRange range;
    } cases[] = {
        {"  --positions A-B         sample positions ", PositionRange},
        {"  --multiplier M          intensity multiplier ", MultiplierRange},
        {"  --shift S               vanadium spectrum shift ", VanadiumShiftRange},
        {"  --multiplier K          intensity multiplier ", MultiplierRange},
        {"  --rotate N=DEGREES      rotate sample N about the pole figure's centre, ",
         RotationRange},
    };
    for (const Case& c : cases) {
        EXPECT_NE(help.find(c.line + RangeText(c.range)), std::string::npos) << c.line;
    }
}

TEST(CliHelp, EachCommandPrintsItsOwnHelp) {
    struct Case {
        const char* command;
        const char* title;
        const char* option;   // one of its options, as the help lists it
        const char* foreign;  // one of another command's, which it does not list
    } cases[] = {
        {"vork", "veldranox-cli vork - ", "  --detectors X-Y ", "  --rotate N=DEGREES "},
        {"helmi", "veldranox-cli helmi - ", "  --vanadium-of L=N ", "  --single-bank "},
        {"sum", "veldranox-cli sum - ", "  --rotate N=DEGREES ", "  --script FILE "},
        {"polefigure", "veldranox-cli polefigure - ", "  --tof FROM:TO ", "  --script FILE "},
    };
    for (const Case& c : cases) {
        for (const char* flag : {"--help", "-h"}) {
            test::CliSession cli;
            // Help wins over what the command would need to run (here, its data file).
            EXPECT_EQ(cli.Run({c.command, flag}), 0) << c.command << " " << flag;
            const std::string help = cli.out.str();
            EXPECT_EQ(help.rfind(c.title, 0), 0u) << help;
            EXPECT_NE(help.find(c.option), std::string::npos) << c.command;
            EXPECT_EQ(help.find(c.foreign), std::string::npos) << c.command;
            EXPECT_EQ(cli.err.str(), "");
        }
    }
}

}  // namespace
}  // namespace vdx
