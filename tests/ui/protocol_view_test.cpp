// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/protocol.h"
#include "core/run.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/protocol_list_model.h"
#include "ui/protocol_panel.h"
#include "ui/protocol_search.h"
#include "ui/protocol_view.h"
#include "widget_test_support.h"

namespace vdx {
namespace {
namespace names = protocol_panel_names;

QString Row(const ProtocolView& view, int row) {
    return view.model()->index(row, 0).data().toString();
}

TEST(ProtocolView, ShowsTheStoreAndCopiesTheSelectedLinesInOrder) {
    Protocol protocol;
    for (const char* line : {"first", "", "   !!!ERROR!!!=File not found!", "last"}) {
        protocol.Append(line);
    }
    ProtocolView view(protocol);
    view.show();
    view.ShowProtocol();
    ASSERT_EQ(view.model()->rowCount(), 4);
    EXPECT_EQ(Row(view, 2), "   !!!ERROR!!!=File not found!");

    // Selected bottom-up, copied top-down.
    auto* selection = view.selectionModel();
    selection->select(view.model()->index(3, 0), QItemSelectionModel::Select);
    selection->select(view.model()->index(0, 0), QItemSelectionModel::Select);
    selection->select(view.model()->index(2, 0), QItemSelectionModel::Select);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "first\n   !!!ERROR!!!=File not found!\nlast");
}

// A run empties the store and refills it while the view still shows the previous protocol;
// the view may paint meanwhile and must not read past the store.
TEST(ProtocolView, RowsBeyondAShrunkStoreAreEmptyUntilShownAgain) {
    Protocol protocol;
    for (int i = 0; i < 10; ++i) protocol.Append("old line");
    ProtocolView view(protocol);
    view.ShowProtocol();
    protocol.Clear();
    protocol.Append("new header");
    EXPECT_EQ(view.model()->rowCount(), 10);
    EXPECT_EQ(Row(view, 0), "new header");
    EXPECT_FALSE(view.model()->index(9, 0).data().isValid());
    view.ShowProtocol();
    EXPECT_EQ(view.model()->rowCount(), 1);
}

TEST(ProtocolView, RowsAreAsWideAsTheLongestLine) {
    Protocol protocol;
    protocol.Append("short");
    protocol.Append(std::string(300, 'x'));
    ProtocolView view(protocol);
    view.resize(200, 100);
    view.show();
    view.ShowProtocol();
    QSize row = view.model()->index(0, 0).data(Qt::SizeHintRole).toSize();
    EXPECT_GE(row.width(), QFontMetrics(view.font()).horizontalAdvance(QString(300, 'x')));
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
}

TEST(LineMatcher, FindsTheTextInEitherLetterCase) {
    struct Case {
        const char* text;
        const char* line;
        bool found;
    } cases[] = {
        {"not found", "   !!!ERROR!!!=File not found!", true},
        {"FILE NOT", "   !!!ERROR!!!=File not found!", true},
        {"steel_A01", "  steel_a01.gda", true},
        {"aab", "aaab", true},  // a partial match just before the real one
        {"abcab", "abcabcab", true},
        {"6200", "   6200", true},
        {"x", "", false},
        {"longer than the line", "short", false},
        {"", "anything", false},
        {"!!!error!!!", "Look for instances of !!!ERROR!!! in protocol", true},
        {"B12", "steel.B13", false},
        {"B12", "  B1 b12", true},  // the anchor byte found first belongs to no match
        {"gda", "steel_A00.GDA", true},
        {"line", "line", true},
        {"!!!", "!!", false},
        {"x", "Writing to file:", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineMatcher(c.text).Matches(c.line), c.found) << c.text << " in " << c.line;
    }
}

// The protocol of a sample read with the wrong byte order: per file its reading, about half
// of its channels reported as error events, and its data file; 1368 files give some two
// million lines.
void AppendWrongOrderRun(Protocol& protocol) {
    test::RecordingProgress progress;
    vdx::Run run{protocol, progress};
    for (int file = 0; file < 1368; ++file) {
        const std::string name = "steel." + std::string(1, static_cast<char>('A' + file / 72)) +
                                 std::to_string(10 + file % 72);
        protocol.Append("Trying to access the file:");
        protocol.Append({"   ", name});
        for (int channel = file % 2; channel < 3100; channel += 2) {
            ReportErrorLine(run, {"   !!!ERROR!!!=Very high (>32767) intensity at channel ",
                                  std::to_string(channel), " or wrong data file!"});
        }
        protocol.Append("Writing to file:");
        protocol.Append({"  ", name, ".gda"});
        protocol.AppendEmpty();
    }
}

struct Panel {
    Protocol protocol;
    ProtocolPanel form{protocol, main_window_names::ProtocolView, nullptr};

    Panel() {
        AppendWrongOrderRun(protocol);
        form.resize(600, 300);
        form.show();
        form.ShowProtocol();
    }
    template <typename Widget = QWidget>
    Widget* Get(const char* name) {
        return test::Control<Widget>(form, name);
    }
    void Click(const char* name) { QTest::mouseClick(Get(name), Qt::LeftButton); }
    ProtocolView& View() { return form.View(); }
    int CurrentRow() { return View().currentIndex().row(); }
    std::string CurrentText() { return View().currentIndex().data().toString().toStdString(); }
    std::size_t CurrentLine() { return View().protocolModel().LineOfRow(CurrentRow()); }
    QString Status() { return Get<QLabel>(names::SearchStatus)->text(); }
};

// Search, errors only and first error through the search row, on two million lines.
TEST(ProtocolPanel, SearchesAndFiltersAWrongOrderRun) {
    Panel panel;
    ASSERT_GT(panel.protocol.LineCount(), 2000000u);
    const std::size_t errors = panel.protocol.ErrorLines().size();
    ASSERT_EQ(errors, 1368u * 1550u);

    // Next and previous, in either letter case, going round at the ends.
    auto* field = panel.Get<QLineEdit>(names::SearchField);
    field->setText("STEEL.b10.GDA");
    panel.Click(names::NextButton);
    EXPECT_EQ(panel.CurrentText(), "  steel.B10.gda");
    const int first = panel.CurrentRow();
    EXPECT_EQ(panel.Status(), QString("Line %1").arg(first + 1));
    EXPECT_EQ(panel.Get<QLabel>(names::MatchCounter)->text(), "Match 1 of 1");
    EXPECT_EQ(panel.Get<QLabel>(names::MatchCounter)->accessibleName(), "Matches");
    panel.Click(names::NextButton);
    EXPECT_EQ(panel.CurrentRow(), first);  // the only one: round to itself
    field->setText("steel.S");
    panel.Click(names::PreviousButton);
    EXPECT_EQ(panel.CurrentText(), "  steel.S81.gda");  // from the top back to the last one
    panel.Click(names::PreviousButton);
    EXPECT_EQ(panel.CurrentText(), "   steel.S81");
    field->setText("no such text");
    panel.Click(names::NextButton);
    EXPECT_EQ(panel.Status(), "Not found");
    EXPECT_EQ(panel.Get<QLabel>(names::MatchCounter)->text(), "No match");
    EXPECT_EQ(panel.CurrentText(), "   steel.S81");

    // Error lines are marked; only they remain with "Errors only", the current line kept in
    // view at the error that follows it.
    const QModelIndex errorRow = panel.View().model()->index(static_cast<int>(first) - 4, 0);
    EXPECT_TRUE(errorRow.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(panel.View().model()->index(first, 0).data(Qt::ForegroundRole).isValid());
    field->setText("steel.B10");
    panel.Click(names::NextButton);
    const std::size_t fileLine = panel.CurrentLine();
    panel.Click(names::ErrorsOnlyBox);
    // One row per file with its count and first channel; the file of the line kept in view is
    // expanded at the error after that line.
    ASSERT_EQ(panel.View().model()->rowCount(), 1368 + 1550);
    EXPECT_EQ(panel.CurrentLine(), fileLine + 1);
    EXPECT_TRUE(panel.protocol.IsErrorLine(panel.CurrentLine()));
    EXPECT_EQ(Row(panel.View(), 0), "+ steel.A10: 1550 errors, first at channel 0");
    EXPECT_EQ(Row(panel.View(), 1), "+ steel.A11: 1550 errors, first at channel 1");
    EXPECT_EQ(Row(panel.View(), 72), "- steel.B10: 1550 errors, first at channel 0");
    EXPECT_EQ(Row(panel.View(), 73),
              "   !!!ERROR!!!=Very high (>32767) intensity at channel 0 or wrong data file!");

    // A search reads the errors of collapsed files too, expands the file found in and counts
    // the matches: channel 3099 is in the 684 files of odd number, the next after B10 the 37th.
    field->setText("channel 3099 ");
    panel.Click(names::NextButton);
    EXPECT_EQ(panel.CurrentText(),
              "   !!!ERROR!!!=Very high (>32767) intensity at channel 3099 or wrong data file!");
    EXPECT_EQ(panel.Get<QLabel>(names::MatchCounter)->text(), "Match 37 of 684");
    EXPECT_EQ(Row(panel.View(), 73 + 1550), "- steel.B11: 1550 errors, first at channel 1");
    panel.Click(names::PreviousButton);
    EXPECT_EQ(panel.Get<QLabel>(names::MatchCounter)->text(), "Match 36 of 684");
    EXPECT_EQ(panel.View().model()->rowCount(), 1368 + 3 * 1550);

    // First error: the first file's row. Activated, a file's row expands and collapses its
    // lines; an error line activated is shown among all lines.
    panel.Click(names::FirstErrorButton);
    EXPECT_EQ(panel.CurrentRow(), 0);
    EXPECT_EQ(panel.CurrentLine(), panel.protocol.ErrorLines().front());
    const int rows = panel.View().model()->rowCount();
    emit panel.View().activated(panel.View().model()->index(0, 0));
    EXPECT_EQ(panel.View().model()->rowCount(), rows + 1550);
    EXPECT_EQ(Row(panel.View(), 0), "- steel.A10: 1550 errors, first at channel 0");
    emit panel.View().activated(panel.View().model()->index(0, 0));
    EXPECT_EQ(panel.View().model()->rowCount(), rows);
    emit panel.View().activated(panel.View().model()->index(0, 0));
    emit panel.View().activated(panel.View().model()->index(6, 0));
    EXPECT_FALSE(panel.Get<QCheckBox>(names::ErrorsOnlyBox)->isChecked());
    EXPECT_EQ(panel.View().model()->rowCount(), static_cast<int>(panel.protocol.LineCount()));
    EXPECT_EQ(panel.CurrentLine(), panel.protocol.ErrorLines()[5]);
    panel.Click(names::FirstErrorButton);
    EXPECT_EQ(panel.CurrentLine(), 2u);
}

// "Errors only" keeps in view the current line (or, with none in sight, the top line): the
// error at or after it stands in for it, or the last error past the last one; unchecked
// again without having moved, the view returns to that line.
TEST(ProtocolPanel, ErrorsOnlyKeepsTheLineInView) {
    Protocol protocol;
    test::RecordingProgress progress;
    vdx::Run run{protocol, progress};
    for (int line = 0; line < 300; ++line) {
        if (line == 50 || line == 200) {
            ReportErrorLine(run, {"   !!!ERROR!!!=line ", std::to_string(line)});
        } else {
            protocol.Append("line " + std::to_string(line));
        }
    }
    ProtocolPanel panel(protocol, main_window_names::ProtocolView, nullptr);
    panel.resize(600, 300);
    panel.show();
    panel.ShowProtocol();
    ProtocolView& view = panel.View();
    auto currentLine = [&] { return view.protocolModel().LineOfRow(view.currentIndex().row()); };
    auto inSight = [&](std::size_t line) {
        const QRect place = view.visualRect(view.model()->index(static_cast<int>(line), 0));
        return QTest::qWaitFor([&] { return view.viewport()->rect().intersects(place); }, 2000);
    };
    struct Case {
        std::size_t selected;
        std::size_t standIn;
    } cases[] = {{100, 200}, {250, 200}, {50, 50}, {10, 50}};
    for (const Case& c : cases) {
        view.setCurrentIndex(view.model()->index(static_cast<int>(c.selected), 0));
        view.scrollTo(view.currentIndex());
        panel.SetErrorsOnly(true);
        EXPECT_EQ(currentLine(), c.standIn) << c.selected;
        panel.SetErrorsOnly(false);
        EXPECT_EQ(currentLine(), c.selected) << c.selected;
        EXPECT_TRUE(inSight(c.selected)) << c.selected;
    }

    // Moved among the errors (below the row of the lines that stand in no file), the view
    // stays with the error chosen.
    panel.SetErrorsOnly(true);
    EXPECT_EQ(Row(view, 0), "- (not in any file): 2 errors");
    view.setCurrentIndex(view.model()->index(2, 0));
    panel.SetErrorsOnly(false);
    EXPECT_EQ(currentLine(), 200u);

    // With no current line in sight, the top line is kept.
    view.scrollTo(view.model()->index(150, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const std::size_t top = view.protocolModel().LineOfRow(view.indexAt(QPoint(1, 1)).row());
    ASSERT_GT(top, 100u);
    panel.SetErrorsOnly(true);
    EXPECT_EQ(currentLine(), 200u);
    panel.SetErrorsOnly(false);
    EXPECT_EQ(currentLine(), top);
}

// Two million lines are laid out in batches between events; what the view is asked to show
// meanwhile is shown once its row has a place.
TEST(ProtocolPanel, RowsFarDownAreShownOnceTheBatchesAreLaidOut) {
    Panel panel;
    ProtocolView& view = panel.View();
    auto inView = [&view](int row) {
        return view.viewport()->rect().intersects(view.visualRect(view.model()->index(row, 0)));
    };
    const int lastRow = view.model()->rowCount() - 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(lastRow); }, 5000));
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());

    // Errors only and back lay everything out anew; the line asked for far down is shown.
    panel.Click(names::ErrorsOnlyBox);
    panel.Click(names::ErrorsOnlyBox);
    panel.Get<QLineEdit>(names::SearchField)->setText("steel.S80.gda");
    panel.Click(names::NextButton);
    const int found = panel.CurrentRow();
    EXPECT_GT(found, lastRow - 5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(found); }, 5000));
    EXPECT_FALSE(inView(0));
}

TEST(ProtocolPanel, KeysOfTheSearch) {
    Protocol protocol;
    for (const char* line : {"alpha", "beta", "   !!!ERROR!!!=File not found!", "alphabet"}) {
        protocol.Append(line);
    }
    QWidget window;
    auto* panel = new ProtocolPanel(protocol, main_window_names::ProtocolView, nullptr, &window);
    (void)new QVBoxLayout(&window);
    window.layout()->addWidget(panel);
    window.show();
    panel->ShowProtocol();
    auto* field = test::Control<QLineEdit>(*panel, names::SearchField);
    auto row = [&] { return panel->View().currentIndex().row(); };

    // Enter finds the next line, Shift+Enter the previous one; neither leaves the field.
    QTest::keyClicks(field, "alpha");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(row(), 0);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(row(), 3);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(row(), 0);
    // Without a text, "Next" puts the cursor into the field.
    field->clear();
    panel->View().setFocus();
    panel->Find(true);
    EXPECT_EQ(window.focusWidget(), field);
    // "First error" in a protocol without one says so.
    Protocol clean;
    clean.Append("Program encountered no errors!");
    ProtocolPanel cleanPanel(clean, main_window_names::ProtocolView, nullptr);
    cleanPanel.ShowProtocol();
    cleanPanel.GoToFirstError();
    EXPECT_EQ(test::Control<QLabel>(cleanPanel, names::SearchStatus)->text(), "No errors");
}

}  // namespace
}  // namespace vdx
