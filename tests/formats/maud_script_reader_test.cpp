// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "formats/maud_script_reader.h"

namespace vdx {
namespace {

// Checks ParseMaudScript on short scripts held in memory. This header opens a loop with the three
// required tags and has no rows, so a test can append rows at once or add a further tag first. The
// values of a row are matched to the tags in the order the loop lists them. A result holds data or
// an error text, and a refused script gives no data at all.
constexpr std::string_view Header =
    "loop_\r\n_riet_meas_datafile_name\r\n_pd_meas_orientation_chi\r\n"
    "_pd_meas_orientation_phi\r\n";

TEST(MaudScriptReader, ReadsTheRowsOfBothForms) {
    Result<MaudScriptRows> single =
        ParseMaudScript(std::string(Header) + "  steel_C07.gda 80.00 2.05\r\n");
    ASSERT_TRUE(single) << single.failure().message;
    EXPECT_FALSE(single->hasMonitor);
    ASSERT_EQ(single->rows.size(), 1u);
    EXPECT_EQ(single->rows[0].dataFile, "steel_C07.gda");
    EXPECT_EQ(single->rows[0].chi, 80.0);
    EXPECT_EQ(single->rows[0].phi, 2.05);
    EXPECT_FALSE(single->rows[0].monitor);

    Result<MaudScriptRows> whole =
        ParseMaudScript(std::string(Header) +
                        "_pd_meas_counts_monitor\r\n  a_A00.gda 89.99 0.00 1.01357734\r\n"
                        "  a_A01.gda 89.99 5.00 152506\r\n");
    ASSERT_TRUE(whole) << whole.failure().message;
    EXPECT_TRUE(whole->hasMonitor);
    ASSERT_EQ(whole->rows.size(), 2u);
    EXPECT_EQ(whole->rows[0].monitor, 1.01357734);
    EXPECT_EQ(whole->rows[1].monitor, 152506.0);
    EXPECT_EQ(whole->rows[1].phi, 5.0);
}

TEST(MaudScriptReader, TakesColumnsInAnyOrderAndSplitsAsMaudDoes) {
    Result<MaudScriptRows> read = ParseMaudScript(
        "data_x\nloop_\n_pd_meas_orientation_phi\n_riet_meas_datafile_name\n"
        "_pd_meas_orientation_chi\n 1.5,'a.gda'\t2\n");
    ASSERT_TRUE(read) << read.failure().message;
    ASSERT_EQ(read->rows.size(), 1u);
    EXPECT_EQ(read->rows[0].dataFile, "a.gda");
    EXPECT_EQ(read->rows[0].phi, 1.5);
    EXPECT_EQ(read->rows[0].chi, 2.0);
    EXPECT_TRUE(ParseMaudScript(Header));  // a conversion that found no spectrum
}

TEST(MaudScriptReader, RefusesWhatIsNoScriptOfThisProgram) {
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "holds no loop_"},
        {"loop_\r\n_riet_meas_datafile_name\r\n  a.gda\r\n", "does not list the data file, chi"},
        {std::string(Header) + "_pd_meas_orientation_chi\r\n",
         "lists the tag "
         "'_pd_meas_orientation_chi' twice"},
        {std::string(Header) + "_other\r\n", "lists the tag '_other'"},
        {std::string(Header) + "  a.gda 1 2 b.gda\r\n", "last row holds 1 of the loop's 3"},
        {std::string(Header) + "  a.gda 1 2O\r\n", "Row 1 holds '2O' for _pd_meas_orientation_phi"},
        {std::string(Header) + "  a.gda 1 2\r\nloop_\r\n", "more than one loop"},
    };
    for (const auto& c : cases) {
        Result<MaudScriptRows> read = ParseMaudScript(c.text);
        EXPECT_FALSE(read) << c.text;
        EXPECT_NE(read.failure().message.find(c.reason), std::string::npos)
            << read.failure().message;
    }
}

}  // namespace
}  // namespace vdx
