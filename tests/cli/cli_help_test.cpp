#include <gtest/gtest.h>

#include <string>

#include "cli_session.h"
#include "core/settings.h"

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

}  // namespace
}  // namespace vdx
