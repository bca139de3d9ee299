// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "formats/maud_script.h"
#include "test_support.h"
#include "vork/vork_settings.h"

namespace vdx {
namespace {

// Pins the bytes of MAUD script files and the protocol lines that go with them. A run over a
// temporary folder is handed to CreateMaudScript, rows are added to the script it returns, and
// CloseMaudScript ends it; the tests read the file only after that. The fixed part of the header
// is checked by its 85 bytes of length, not by its text, and the rows are compared from that
// offset on.
TEST(MaudScript, HeadersAndRows) {
    test::TempFolder out;
    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    run.outputFolder = out.str();

    MaudScript plain = CreateMaudScript(run, "steel", MonitorColumn::Without);
    AddMaudScriptRow(plain, "steel_A05.gda", VorkDetectorChi[0], 385.0f);
    CloseMaudScript(run, plain);
    std::string text = test::ReadBytes(out / "steel_MAUD_script.cif");
    EXPECT_EQ(text.substr(0, 85).size(), 85u);
    EXPECT_EQ(text.substr(85), "  steel_A05.gda 89.99 385.00\r\n");

    // The monitor column adds one header line of 23 characters and CR LF, so the rows begin at 85
    // + 25 = 110.
    MaudScript counts = CreateMaudScript(run, "b", MonitorColumn::With);
    // The type of the monitor value picks its format: the 32-bit integer is written as 1342, the
    // float of the next row with eight decimals. The angles have two decimals either way.
    AddMaudScriptRow(counts, "b_B05.gda", 85.0, 1.4, std::int32_t{1342});
    AddMaudScriptRow(counts, "b_A00.gda", 89.99f, 0.0, 1.0f);
    CloseMaudScript(run, counts);
    text = test::ReadBytes(out / "b_MAUD_script.cif");
    EXPECT_EQ(text.substr(85, 25), "_pd_meas_counts_monitor\r\n");
    EXPECT_EQ(text.substr(110),
              "  b_B05.gda 85.00 1.40 1342\r\n  b_A00.gda 89.99 0.00 1.00000000\r\n");
    EXPECT_EQ(run.errorCount, 0);
}

TEST(MaudScript, NamesMaudCannotImportAreReportedOnceAndWrittenAsTheyAre) {
    struct Case {
        const char* name;
        const char* says;  // empty: MAUD reads it as one value
    } cases[] = {
        {"steel_A00.gda", ""},
        {"Steel-1.5_A00.gda", ""},
        {"my steel_A00.gda", "holds a blank, tab, comma or apostrophe, at which the row is split"},
        {"my\tsteel_A00.gda", "holds a blank, tab, comma or apostrophe, at which the row is split"},
        {"a,b_A00.gda", "holds a blank, tab, comma or apostrophe, at which the row is split"},
        {"o'neil_A00.gda", "holds a blank, tab, comma or apostrophe, at which the row is split"},
        {"#1_A00.gda", "begins with #, which begins a comment"},
        {"data_1_A00.gda", "begins with data_, a reserved word"},
        {"LOOP_A00.gda", "begins with loop_, a reserved word"},
        {"_x_A00.gda", "begins with _, which begins a tag"},
        {"two\nlines_A00.gda", "holds a line break, which ends the row"},
    };
    // LOOP_A00.gda must give the reason loop_, so reserved words are matched without regard to
    // letter case.
    for (const Case& c : cases) EXPECT_EQ(MaudUnreadableReason(c.name), c.says) << c.name;

    test::TempFolder out;
    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    run.outputFolder = out.str();
    MaudScript script = CreateMaudScript(run, "x", MonitorColumn::Without);
    AddMaudScriptRow(script, "fine_A00.gda", 0.0, 0.0);
    AddMaudScriptRow(script, "two\nlines_A01.gda", 0.0, 0.0);
    // Row 3 holds a blank and is unreadable too, but a script is reported once: the protocol names
    // row 2, the first bad one, and the error count stays at 1.
    AddMaudScriptRow(script, "my steel_A02.gda", 0.0, 0.0);
    CloseMaudScript(run, script);
    // The protocol shows the line break as "?", so that its own line stays one line.
    EXPECT_EQ(test::ProtocolLines(protocol),
              (std::vector<std::string>{"   !!!ERROR!!!",
                                        "MAUD cannot import row 2 of the MAUD script file: the "
                                        "data file name two?lines_A01.gda holds a line break, "
                                        "which ends the row!"}));
    EXPECT_EQ(run.errorCount, 1);
    EXPECT_EQ(test::ReadBytes(out / "x_MAUD_script.cif").substr(85),
              "  fine_A00.gda 0.00 0.00\r\n  two\nlines_A01.gda 0.00 0.00\r\n"
              "  my steel_A02.gda 0.00 0.00\r\n");
    // The script counts as written in spite of the error, since bad names are reported but neither
    // left out nor changed.
    EXPECT_EQ(run.writtenFiles, std::vector<std::string>{"x_MAUD_script.cif"});
}

TEST(MaudScript, AScriptThatCannotBeCreatedLosesItsRowsQuietly) {
    test::TempFolder out;
    Protocol protocol;
    NullProgress progress;
    vdx::Run run(protocol, progress);
    run.outputFolder = (out / "missing").string();
    MaudScript script = CreateMaudScript(run, "steel", MonitorColumn::With);
    // Adding to a script that failed to open and closing it must add no further message: the one
    // error comes from its creation.
    AddMaudScriptRow(script, "steel_A00.gda", 89.99, 0.0, 1.0f);
    CloseMaudScript(run, script);
    EXPECT_EQ(test::ProtocolLines(protocol),
              (std::vector<std::string>{"   !!!ERROR!!!", "Could not create a MAUD script file!"}));
    EXPECT_EQ(run.errorCount, 1);
}

}  // namespace
}  // namespace vdx
