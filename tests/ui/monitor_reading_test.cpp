// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QScatterSeries>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/monitor_counts_chart.h"
#include "ui/program_state.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

// The VORK set-up dialog's monitor reading as the user sees it: the plot of the counts against
// position with the flagged positions, and what the dialog and the summary say after a reading
// that failed while the counts of an earlier one are in force.

namespace vdx {
namespace {

using test::Control;
using test::TempFolder;
using Lines = std::vector<std::string>;
namespace names = vork_setup_dialog_names;

// A VORK set-up dialog as the main window opens it, which rebuilds the summary on Apply.
struct SetUpDialog {
    ProgramState& state;
    test::ScriptedUiHost host;
    std::unique_ptr<TForm2> form;

    explicit SetUpDialog(ProgramState& programState) : state(programState) { Open(); }
    void Open() {
        form = std::make_unique<TForm2>(state, host, [this] { RebuildSummary(state); });
        form->show();
    }
    void Click(const char* name) { QTest::mouseClick(Control(*form, name), Qt::LeftButton); }
    Lines MonitorList() {
        return test::TextLines(Control<QPlainTextEdit>(*form, names::MonitorList)->toPlainText());
    }
    MonitorCountsChart& Plot() { return *Control<MonitorCountsChart>(*form, names::MonitorPlot); }
};

// Every position with the count 1000 + position, then 00 again and 05 as 0.
std::string ProtocolWithRepeatedAndZero() {
    std::string text;
    for (int p = 0; p < 72; ++p) {
        text += "run " + std::to_string(1000 + p) + " $" + (p < 10 ? "0" : "") + std::to_string(p) +
                "\r\n";
    }
    return text + "repeated 2500 $00\r\n 0 $05\r\n";
}

TEST(VorkSetupMonitorPlot, ShowsTheCountsAgainstPositionWithTheFlaggedOnes) {
    TempFolder folder;
    const std::string path = (folder / "monitors.txt").string();
    test::WriteBytes(path, ProtocolWithRepeatedAndZero());
    ProgramState state;
    SetUpDialog dialog(state);
    EXPECT_EQ(dialog.Plot().Counts().count(), 0);  // nothing read yet
    EXPECT_FALSE(dialog.Plot().accessibleName().isEmpty());

    dialog.host.openFiles = {path};
    dialog.Click(names::ReadMonitorsButton);
    auto expectPlot = [&] {
        const QList<QPointF> counts = dialog.Plot().Counts().points();
        ASSERT_EQ(counts.size(), 72);
        EXPECT_EQ(counts[0], QPointF(0, 2500));  // the later of the two
        EXPECT_EQ(counts[5], QPointF(5, 0));
        EXPECT_EQ(counts[71], QPointF(71, 1071));
        EXPECT_EQ(dialog.Plot().Flagged().points(), (QList<QPointF>{{0, 2500}, {5, 0}}));
        EXPECT_EQ(dialog.Plot().accessibleDescription(),
                  "Monitor counts of positions 00 to 71, from 0 to 2500; flagged: 00, 05");
    };
    expectPlot();

    // Applied and reopened, the dialog shows the listing and the plot again.
    dialog.Click(names::ApplyButton);
    dialog.Open();
    expectPlot();
}

TEST(VorkSetupMonitorReading, AFailedLaterReadingSaysWhichCountsAreInForce) {
    TempFolder folder;
    const std::string good = (folder / "good.txt").string();
    test::WriteBytes(good, "run 1500 $07\r\n");
    const std::string failing = (folder / "at_start.txt").string();
    test::WriteBytes(failing, "$07 is not preceded by a count");
    const std::string inForce = "The latest reading, of " + failing +
                                ", failed: Apply takes the monitor counts of " + good +
                                ", read before it";
    const std::string summaryLine =
        "    (the later reading of " + failing + " failed: these are the counts in force)";

    ProgramState state;
    SetUpDialog dialog(state);
    dialog.host.openFiles = {good, failing, good};
    dialog.Click(names::ReadMonitorsButton);
    dialog.Click(names::ReadMonitorsButton);
    Lines listed = dialog.MonitorList();
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed.end()[-3], "Protocol file read ERROR!!!");
    EXPECT_EQ(listed.back(), inForce);
    EXPECT_EQ(dialog.Plot().Counts().points().at(7), QPointF(7, 1500));  // the counts in force

    dialog.Click(names::ApplyButton);
    EXPECT_EQ(state.settings.vork.protocolFileName, good);
    const auto holds = [&](const std::string& line) {
        return std::find(state.summary.begin(), state.summary.end(), line) != state.summary.end();
    };
    EXPECT_TRUE(holds(summaryLine));
    dialog.Open();  // the good file's listing, and the failure after it
    listed = dialog.MonitorList();
    EXPECT_EQ(listed.front(), "VORK protocol file name: " + good);
    EXPECT_EQ(listed.back(), inForce);

    // A good reading ends the note, in the dialog and the summary.
    dialog.Click(names::ReadMonitorsButton);
    EXPECT_NE(dialog.MonitorList().back(), inForce);
    dialog.Click(names::ApplyButton);
    EXPECT_FALSE(holds(summaryLine));
}

}  // namespace
}  // namespace vdx
