// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>

#include "../helmi/helmi_fixtures.h"
#include "core/files.h"
#include "notice/program_notice.h"
#include "ui/client_size.h"
#include "ui/helmi_setup_dialog.h"
#include "ui/main_window.h"
#include "ui/program_state.h"
#include "ui/protocol_list_model.h"
#include "ui/protocol_panel.h"
#include "ui/protocol_view.h"
#include "ui/qt_text.h"
#include "ui/sample_view.h"
#include "ui/spectrum_plot_window.h"
#include "ui/sum_window.h"
#include "ui/vork_setup_dialog.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

using test::ScriptedUiHost;
using test::TempFolder;

using test::Control;
namespace names = main_window_names;

// Converts line by line, so that a summary kept as std::string can be compared with the text of a
// Qt widget split at its line ends. An empty vector gives an empty list.
QStringList ToQStringList(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << ToQString(line);
    return list;
}

// Picks an entry as a user would. Qt emits activated() for a choice made by the user and not for
// setCurrentIndex(), so the signal is sent by hand. The index is set first, so that a slot reading
// the selector finds the new entry. The cast relies on the enum values following the row order of
// the list.
void Pick(TForm1& window, DiffractometerKind kind) {
    auto* selector = Control<QComboBox>(window, names::DiffractometerList);
    selector->setCurrentIndex(static_cast<int>(kind));
    emit selector->activated(static_cast<int>(kind));
}

// Returns once the click has been handled, which for the main button may be while the run is still
// going. Tests that need a run in progress use this directly, the others go through Convert().
void Click(TForm1& window, const char* button) {
    QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
}

// "Select files and convert!", and the wait until the run, on its own thread, has ended.
void Convert(TForm1& window) {
    Click(window, names::ConvertButton);
    // If a dialog was cancelled and no run is going, the condition holds at once, so the same
    // helper serves the tests that expect no run.
    test::WaitUntil([&] { return !window.Running(); });
}

// Reads the rows through the view's model and not from state.runMemory, so that a test can tell
// what is on screen from what the run recorded, and compare the two. A view without rows gives an
// empty vector.
std::vector<std::string> ShownProtocol(TForm1& window) {
    auto* view = Control<ProtocolView>(window, names::ProtocolView);
    std::vector<std::string> lines;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        lines.push_back(ToStdString(view->model()->index(row, 0).data().toString()));
    }
    return lines;
}

TEST(MainWindow, StartsWithTheVorkSummaryInItsClientArea) {
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window(state, host);

    EXPECT_EQ(window.windowTitle(), "VELDRANOX: data conversion for the MAUD program");
    // The size is taken from the central widget because the main window's own size can include the
    // menu bar, whose height depends on the style.
    EXPECT_EQ(window.centralWidget()->size(), QSize(642, 563));
    EXPECT_TRUE(LayoutFits(*window.centralWidget()));
    EXPECT_TRUE(Control<QPushButton>(window, names::ConvertButton)->isDefault());
    EXPECT_FALSE(window.windowIcon().availableSizes().isEmpty());  // built into the program

    auto* selector = Control<QComboBox>(window, names::DiffractometerList);
    // An ASSERT, because the loop below reads exactly four captions and would otherwise go on with
    // rows that do not exist.
    ASSERT_EQ(selector->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ToStdString(selector->itemText(i)), DiffractometerCaptions[i]);
    EXPECT_EQ(selector->currentIndex(), 0);

    // The constructor has to fill two places from the same settings: the list on screen and
    // state.summary. Both are compared with one expected list, so they cannot drift apart
    // unnoticed.
    const std::vector<std::string>& expected = test::DefaultVorkSummary();
    EXPECT_EQ(test::TextLines(Control<QPlainTextEdit>(window, names::ParameterList)->toPlainText()),
              expected);
    EXPECT_EQ(state.summary, expected);

    auto* bar = Control<QProgressBar>(window, names::ProgressBar);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    // Tests the Tab bit alone: a view that takes the focus by click passes, one that the Tab key
    // also reaches fails, since Qt::StrongFocus contains Qt::TabFocus.
    EXPECT_FALSE(Control(window, names::ProtocolView)->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Control(window, names::ProtocolView)->toolTip(),
              "VELDRANOX protocol (will show up once the data conversion is completed)");
}

// The window starts at the size of its layout, never gets smaller, and may be enlarged: the
// protocol view takes the room.
TEST(MainWindow, GrowsFromItsStartSize) {
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window(state, host);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    window.show();
    // Read after show(), when the layout has given the window and the view their real sizes; the
    // later comparisons are relative to these two values.
    const QSize start = window.size();
    QWidget* view = Control(window, names::ProtocolView);
    const QSize viewAtStart = view->size();

    // The window gains 300 by 400 pixels, and the view must gain more than 250 by 150. The margins
    // leave room for other controls that share the growth, more so in height than in width.
    window.resize(start + QSize(300, 400));
    QCoreApplication::processEvents();
    EXPECT_GT(view->width(), viewAtStart.width() + 250);
    EXPECT_GT(view->height(), viewAtStart.height() + 150);

    // Asks for 100 pixels less than the start size each way. The minimum size has to hold the
    // window, which brings the client area back to 642 by 563 from the enlarged state.
    window.resize(start - QSize(100, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.centralWidget()->size(), QSize(642, 563));
}

TEST(MainWindow, ControlsCarryTheirCaptionsAndHints) {
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window(state, host);
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
    } cases[] = {
        {names::ConvertButton, "Select files and convert!",
         "Click to select datafiles, output folder and then begin data conversion"},
        {names::SetUpButton, "Set up the conversion parameters",
         "Click to set up the data conversion parameters for the current diffractometer"},
        {names::ExitButton, "Exit program", "Click to exit the program"},
    };
    // The control's name is added to each message, because the line number of a failure is the
    // same for all three cases.
    for (const Case& c : cases) {
        auto* button = Control<QPushButton>(window, c.name);
        EXPECT_EQ(test::ShownCaption(*button), c.caption) << c.name;
        EXPECT_EQ(button->toolTip(), c.hint) << c.name;
    }
    EXPECT_EQ(Control(window, names::DiffractometerList)->toolTip(),
              "Select the diffractometer from the list");
    EXPECT_EQ(Control(window, names::ParameterList)->toolTip(),
              "List of current data conversion parameters");
    EXPECT_EQ(Control(window, names::ProgressBar)->toolTip(), "The progress of data conversion");

    // The whole menu bar is folded into one string, so that a missing, added or moved entry fails
    // a single comparison. The '&' that marks an access key is removed first, which leaves the
    // choice of keys open.
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions()) items << item->text().remove('&');
        menus << menu->text().remove('&') + ": " + items.join(", ");
    }
    EXPECT_EQ(menus.join(" | "),
              "File: Exit | Special: VORK sum | View: Sample view..., Spectrum plot..., Pole "
              "figure... | Help: Help, About");
}

// One window goes through the cases in order, and the order is part of the test: the generic entry
// expects several files after HELMI, but a single one after the later VORK entry. Moving a row
// changes what the next one should expect.
TEST(MainWindow, SelectorSetsTheDataDialogModeAndWhatSetUpOpens) {
    ProgramState state;
    ScriptedUiHost host;  // every data-file dialog is cancelled
    TForm1 window(state, host);
    struct Case {
        DiffractometerKind kind;
        bool severalFiles;
        // No value means that the set-up button opens no modal dialog for this diffractometer.
        std::optional<QString> setUpOpens;
    } cases[] = {
        {DiffractometerKind::VorkBefore2011, false, QString(vork_setup_dialog_names::Window)},
        {DiffractometerKind::Helmi, true, QString(helmi_setup_dialog_names::Window)},
        {DiffractometerKind::GenericTest, true, std::nullopt},  // keeps the previous mode
        {DiffractometerKind::VorkAfter2011, false, std::nullopt},
        {DiffractometerKind::GenericTest, false, std::nullopt},
    };
    for (const Case& c : cases) {
        Pick(window, c.kind);
        // The run gets as far as the data-file dialog and ends there, which is enough for the host
        // to record whether that dialog allowed several files.
        Convert(window);
        EXPECT_EQ(host.run().lastDialogAllowedSeveral(), c.severalFiles) << CaptionOf(c.kind);
        EXPECT_EQ(test::ModalOpenedBy([&] { Click(window, names::SetUpButton); }), c.setUpOpens)
            << CaptionOf(c.kind);
        // The second summary line holds the caption indented by four spaces. at() makes a summary
        // that is too short fail with an exception instead of reading past its end.
        EXPECT_EQ(state.summary.at(1), "    " + std::string(CaptionOf(c.kind)));
    }
    // The HELMI layout stays in place when the generic entry is picked after it.
    Pick(window, DiffractometerKind::Helmi);
    // The generic entry brings no channel count of its own, so the 3900 set by the HELMI entry
    // must survive in the settings as well as in the summary line built from them.
    Pick(window, DiffractometerKind::GenericTest);
    EXPECT_EQ(state.settings.channelCount, 3900);
    EXPECT_EQ(state.summary.at(2), "    3900 channels in file");
}

// The HELMI dialog's Apply rebuilds the parameter list; the sum window opens from the menu.
TEST(MainWindow, HelmiApplyRefreshesTheSummaryAndTheMenuOpensTheSumWindow) {
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window(state, host);
    Pick(window, DiffractometerKind::Helmi);
    // A copy, not a reference: Apply changes state.summary in place, and a reference would then
    // compare equal to itself.
    const std::vector<std::string> before = state.summary;
    // The first function opens the dialog, the second works on it while it is open. The dialog is
    // modal, so the click on the set-up button does not return until Apply or something else has
    // closed it.
    const std::optional<QString> opened = test::ModalOpenedBy(
        [&] { Click(window, names::SetUpButton); },
        [](QDialog& dialog) {
            auto* normalize = dialog.findChild<QCheckBox*>(helmi_setup_dialog_names::NormalizeBox);
            // Inside the lambda an ASSERT leaves just the lambda, not the test. It keeps the click
            // below from using a null pointer.
            ASSERT_NE(normalize, nullptr);
            normalize->click();
            dialog.findChild<QPushButton*>(helmi_setup_dialog_names::ApplyButton)->click();
        });
    EXPECT_EQ(opened, QString(helmi_setup_dialog_names::Window));
    // A single click toggles the box, so this also shows that normalization was on when the dialog
    // opened and that Apply carried the change into the settings.
    EXPECT_FALSE(state.settings.helmi.normalizeSpectra);
    EXPECT_NE(state.summary, before);
    const QStringList shown = Control<QPlainTextEdit>(window, names::ParameterList)
                                  ->toPlainText()
                                  .split(QLatin1Char('\n'));
    EXPECT_EQ(shown, ToQStringList(state.summary));

    EXPECT_EQ(test::ModalOpenedBy([&] { window.findChild<QAction*>(names::SumItem)->trigger(); }),
              QString(sum_window_names::Window));
}

TEST(MainWindow, FullVorkRunWritesTheSampleAndShowsItsProtocol) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSample(data.path());
    ProgramState state;
    // One file is named, yet the run must find the rest of the sample beside it. Input and output
    // have separate folders, so the files found in the output folder later are the run's own.
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    TForm1 window(state, host);

    Convert(window);

    EXPECT_EQ(host.dataFileNotes, std::vector<std::string>{"Any one file of the sample is enough"});
    ASSERT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(host.completions[0].lines,
              (std::vector<std::string>{"Data conversion is completed!", "Errors encountered: 0",
                                        "Output folder: " + out.str(),
                                        "Files written: 1368 data files, the MAUD script file "
                                        "and the protocol file"}));
    EXPECT_FALSE(host.completions[0].warns);
    EXPECT_FALSE(host.completions[0].offersFirstError);
    EXPECT_TRUE(host.run().messages().empty());
    EXPECT_TRUE(host.warnings.empty());
    auto* bar = Control<QProgressBar>(window, names::ProgressBar);
    // The bar counts files: 19 detector letters, A to S, times 72 positions, 00 to 71, gives 1368,
    // the number in the completion text. The value must end at the maximum, so no file was left
    // uncounted.
    EXPECT_EQ(bar->maximum(), 19 * 72);
    EXPECT_EQ(bar->value(), 19 * 72);
    // The first, one middle and the last file of the sample stand for all 1368, together with the
    // two files written once per run.
    for (const char* name : {"steel_A00.gda", "steel_J35.gda", "steel_S71.gda",
                             "steel_MAUD_script.cif", "VELDRANOX_protocol.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
    }

    std::vector<std::string> shown = ShownProtocol(window);
    EXPECT_EQ(shown, test::ProtocolLines(state.runMemory.protocol));
    // Guards the index shown.size() - 4 below, which is unsigned and would wrap round to a huge
    // number for a shorter protocol.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "VELDRANOX protocol file start at");
    EXPECT_EQ(shown[shown.size() - 4], "Program encountered no errors!");
    // The closing time is a fixed text, so the run has to take its time from the test setup and
    // not from the system clock.
    EXPECT_EQ(shown.back(), "14:03:27 (21.12.2011)");

    // The protocol file carries the parameter list after its first three lines.
    std::vector<std::string> file =
        test::SplitCrLf(test::ReadBytes(out / "VELDRANOX_protocol.txt"));
    // Makes sure that the range starting at the fourth line and as long as the summary lies inside
    // the file, before iterators are formed for it.
    ASSERT_GT(file.size(), 3 + state.summary.size());
    EXPECT_EQ(std::vector<std::string>(file.begin() + 3, file.begin() + 3 + state.summary.size()),
              state.summary);
}

// Cancel in the output-folder dialog ends the run before anything is written: the folder of
// the run before keeps its files.
TEST(MainWindow, CancelledDialogsWriteNothing) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSample(data.path());
    ProgramState state;
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    TForm1 window(state, host);
    Convert(window);
    const std::string script = test::ReadBytes(out / "steel_MAUD_script.cif");
    // The script has one line for each of the 1368 data files and five more. Checking this first
    // ensures that the later comparisons are made with a full script and not with an empty one.
    ASSERT_EQ(test::SplitCrLf(script).size(), 5u + 1368u);
    const std::string protocolFile = test::ReadBytes(out / "VELDRANOX_protocol.txt");
    const std::vector<std::string> afterRun = ShownProtocol(window);

    // One file of the sample, output dialog cancelled.
    state.settings.vork.multipleFiles = false;
    host.run().script().dataFiles = {(data / "steel.B12").string()};
    // An output folder without a value makes the scripted dialog answer as cancelled. The window
    // keeps using the same host, so the new answers hold from the next run on.
    host.run().script().outputFolder.reset();
    Convert(window);
    // One output dialog came from the complete run and one from the cancelled run. The count must
    // still be 2 after the third run, which ends before it gets that far.
    EXPECT_EQ(host.run().outputDialogs(), 2);
    EXPECT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(test::ReadBytes(out / "steel_MAUD_script.cif"), script);
    EXPECT_EQ(test::ReadBytes(out / "VELDRANOX_protocol.txt"), protocolFile);
    // Looks in the data folder, since a run without an output folder might otherwise fall back to
    // writing beside its input.
    EXPECT_FALSE(std::filesystem::exists(data / "steel_B12.gda"));
    EXPECT_EQ(ShownProtocol(window), afterRun);

    // Data dialog cancelled: no output dialog, no message, the old protocol stays on screen.
    host.run().script().dataFiles.clear();
    Convert(window);
    EXPECT_EQ(host.run().outputDialogs(), 2);
    EXPECT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(ShownProtocol(window), afterRun);
}

// A run with error events ends with their number, a warning, and ways to see them: the first
// error in the protocol view, the output folder on the desktop.
TEST(MainWindow, CompletionOffersTheFirstErrorAndTheFolder) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSpectrum(data / "steel.A00", 5);  // steel.A01 is missing
    ProgramState state;
    // Narrows the sample to detector A, positions 0 and 1. Two files are expected and one exists,
    // which gives exactly one error event; with the full range, each further absent file could add
    // its own.
    state.settings.vork.lastDetector = "A";
    state.settings.vork.lastPosition = 1;
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    // One answer for each of the three runs below, taken in order. The last two are equal so that
    // the same choice is tried with a desktop that opens the folder and with one that does not.
    host.completionChoices = {CompletionChoice::ShowFirstError, CompletionChoice::OpenFolder,
                              CompletionChoice::OpenFolder};
    TForm1 window(state, host);

    Convert(window);
    ASSERT_EQ(host.completions.size(), 1u);
    // A reference into the host's list, so it is read before the next Convert() adds an entry and
    // may move the elements.
    const CompletionBox& box = host.completions[0];
    ASSERT_EQ(box.lines.size(), 5u);
    EXPECT_EQ(box.lines[0], "Data conversion is completed with 1 error event!");
    EXPECT_EQ(box.lines[1], "Errors encountered: 1");
    EXPECT_EQ(box.lines[4],
              "The protocol's \"Errors only\" lists the error events, \"First error\" goes to "
              "the first.");
    EXPECT_TRUE(box.warns);
    EXPECT_TRUE(box.offersFirstError);
    auto* view = Control<ProtocolView>(window, names::ProtocolView);
    // Choosing the first error must move the view's current row to the error line, not just bring
    // the protocol up.
    EXPECT_EQ(view->currentIndex().data().toString(), "   !!!ERROR!!!=File not found!");
    EXPECT_TRUE(host.openedDocuments.empty());

    Convert(window);
    EXPECT_EQ(host.openedDocuments, std::vector<std::string>{out.str()});
    EXPECT_TRUE(host.warnings.empty());
    // The folder can no longer be opened. The run must then tell the user so in a warning that
    // names the folder, instead of ending silently.
    host.desktopOpens = false;
    Convert(window);
    EXPECT_EQ(host.warnings, std::vector<std::string>{"No program could be found to show the "
                                                      "folder " +
                                                      out.str() + "."});
}

// Enter that no control takes presses the main button; Enter in the protocol's search field
// searches and starts no run.
TEST(MainWindow, EnterPressesTheMainButton) {
    ProgramState state;
    ScriptedUiHost host;  // the data-file dialog is cancelled
    TForm1 window(state, host);
    window.show();
    QTest::keyClick(Control(window, protocol_panel_names::SearchField), Qt::Key_Return);
    QTest::keyClick(Control(window, names::ProtocolView), Qt::Key_Return);
    // The number of data-file dialogs shows whether a run was started, since that dialog comes
    // first. Both key presses above were taken by their controls, so it is still 0.
    EXPECT_EQ(host.run().dataDialogs(), 0);
    // The selector does not use Enter, so the key passes on to the main button and brings up the
    // first dialog.
    QTest::keyClick(Control(window, names::DiffractometerList), Qt::Key_Return);
    test::WaitUntil([&] { return !window.Running(); });
    EXPECT_EQ(host.run().dataDialogs(), 1);
}

// After a run, cancelled dialogs included, the focus is back on the main button; Enter on
// "Exit program" starts a run too and never ends the program.
TEST(MainWindow, EnterNeverExitsAndTheFocusReturnsToTheMainButton) {
    ProgramState state;
    ScriptedUiHost host;  // the data-file dialog is cancelled
    TForm1 window(state, host);
    window.show();
    window.activateWindow();
    // QApplication::focusWidget() is null unless a window of the program is active, so the focus
    // checks below would mean nothing without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* convert = Control<QPushButton>(window, names::ConvertButton);
    auto* exit = Control<QPushButton>(window, names::ExitButton);

    Convert(window);
    EXPECT_EQ(QApplication::focusWidget(), convert);
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    test::WaitUntil([&] { return !window.Running(); });
    EXPECT_TRUE(window.isVisible());
    // One dialog comes from Convert() and one from Enter on the exit button. That the window is
    // still visible shows the key did not press the button holding the focus.
    EXPECT_EQ(host.run().dataDialogs(), 2);
    EXPECT_EQ(QApplication::focusWidget(), convert);
}

// Cancel appears where no button stood: the buttons keep their places while it is shown.
TEST(MainWindow, CancelTakesNoButtonsPlace) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSample(data.path());
    ProgramState state;
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    TForm1 window(state, host);
    window.show();
    // Places are kept in window coordinates, because buttons in different panels have positions
    // relative to different parents. Hidden buttons are left out; a hidden one may share a place
    // without the user seeing it.
    std::map<QPushButton*, QRect> before;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisible())
            before[button] = QRect(button->mapTo(&window, QPoint()), button->size());
    }
    // Click() and not Convert(): the Cancel button has to be measured while the run is still
    // going.
    Click(window, names::ConvertButton);
    auto* cancel = Control<QPushButton>(window, names::CancelButton);
    ASSERT_TRUE(cancel->isVisible());
    // Lets the layout settle after Cancel has appeared; a button that is pushed aside would
    // otherwise still report its old place.
    QCoreApplication::processEvents();
    const QRect cancelPlace(cancel->mapTo(&window, QPoint()), cancel->size());
    for (const auto& [button, place] : before) {
        EXPECT_EQ(QRect(button->mapTo(&window, QPoint()), button->size()), place)
            << button->objectName().toStdString();
        EXPECT_FALSE(cancelPlace.intersects(place)) << button->objectName().toStdString();
    }
    // Ends the run early and waits for it, so that no thread is still working when the window and
    // the temporary folders are destroyed.
    QTest::keyClick(&window, Qt::Key_Escape);
    test::WaitUntil([&] { return !window.Running(); });
}

TEST(MainWindow, TestEntryShowsTheBrowsedFolderAfterItsProtocol) {
    TempFolder data;
    test::WriteVorkSpectrum(data / "steel.A00", 5);
    ProgramState state;
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()},
                         .outputFolder = data.str(),
                         .browsedFolder = "/srv/data"});
    TForm1 window(state, host);
    // The generic entry leads to a run that also asks for a folder; the host answers with
    // browsedFolder, and the message box must repeat that path.
    Pick(window, DiffractometerKind::GenericTest);

    Convert(window);

    EXPECT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(host.run().messages(), std::vector<std::string>{"Path is /srv/data"});
    std::vector<std::string> shown = ShownProtocol(window);
    ASSERT_FALSE(shown.empty());
    // The note must be the last row, which shows that the protocol was on screen in full when the
    // run ended.
    EXPECT_EQ(shown.back(), "This option is for test purposes only!");
}

// The run works on a thread of its own: right after the click the window is still the user's,
// with the controls that would start another run or change the settings disabled, and the
// last protocol on screen. Escape (like the Cancel button) stops the run after the files in
// progress, here before the first one.
TEST(MainWindow, ARunLeavesTheWindowResponsiveAndEscapeCancelsIt) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSample(data.path());
    ProgramState state;
    // A recognisable line standing in for an earlier run. ShowProtocol() below brings it on
    // screen, so the check during the run can tell an untouched view from one cleared at the
    // start.
    state.runMemory.protocol.Append("the last run's protocol");
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    TForm1 window(state, host);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Control<ProtocolView>(window, names::ProtocolView)->ShowProtocol();
    auto* cancel = Control<QPushButton>(window, names::CancelButton);
    EXPECT_FALSE(cancel->isVisible());

    Click(window, names::ConvertButton);
    // An ASSERT, because the disabled controls and the visible Cancel button mean something only
    // while a run is going.
    ASSERT_TRUE(window.Running());
    for (const char* name : {names::ConvertButton, names::SetUpButton, names::DiffractometerList}) {
        EXPECT_FALSE(Control<QWidget>(window, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(window.findChild<QAction*>(names::SumItem)->isEnabled());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(ShownProtocol(window), std::vector<std::string>{"the last run's protocol"});

    QTest::keyClick(&window, Qt::Key_Escape);
    // Cancel is disabled as soon as Escape is handled, before the run has stopped, so the request
    // cannot be repeated while the files in progress are finished.
    EXPECT_FALSE(cancel->isEnabled());
    test::WaitUntil([&] { return !window.Running(); });

    ASSERT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(host.completions[0].lines,
              (std::vector<std::string>{"Data conversion is cancelled!", "Errors encountered: 0",
                                        "Output folder: " + out.str(),
                                        "Files written: 0 data files, the MAUD script file and "
                                        "the protocol file"}));
    const std::vector<std::string> shown = ShownProtocol(window);
    // The line is searched for, so its place in the protocol stays open. It speaks of 1 file where
    // the completion box says 0 data files: the two texts do not share one count.
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        "Data conversion cancelled by the user after 1 file was written!"),
              shown.end());
    EXPECT_EQ(shown, test::ProtocolLines(state.runMemory.protocol));
    EXPECT_FALSE(std::filesystem::exists(out / "steel_A00.gda"));
    // A cancelled run still closes its output properly: the script and the protocol file are there
    // although no data file was converted.
    EXPECT_TRUE(std::filesystem::exists(out / "steel_MAUD_script.cif"));
    EXPECT_TRUE(std::filesystem::exists(out / "VELDRANOX_protocol.txt"));
    for (const char* name : {names::ConvertButton, names::SetUpButton, names::DiffractometerList}) {
        EXPECT_TRUE(Control<QWidget>(window, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(state.runMemory.outputFolder, out.str());
}

// The View menu stays open to the user during a run, and its views copy the settings the run
// reads. A HELMI run whose vanadium file cannot be opened changes the settings only once it has
// ended, on the window's thread (the threads preset runs this under the thread sanitizer).
TEST(MainWindow, ViewsOpenDuringAHelmiRunAndTheRunChangesTheSettingsAfterIt) {
    TempFolder data;
    TempFolder out;
    std::vector<std::string> files;
    // 400 small files, run1000a.dat to run1399a.dat, keep the run busy long enough for two views
    // to be opened in the middle of it. All carry the letter a, so one vanadium assignment
    // concerns them all.
    for (int i = 0; i < 400; ++i) {
        const std::filesystem::path file = data / ("run" + std::to_string(1000 + i) + "a.dat");
        test::WriteBytes(file, test::HelmiBytes({3}));
        files.push_back(file.string());
    }
    // This path is put into the settings but the file is not created, which is what makes opening
    // it fail during the run.
    const std::string missing = (data / "vanadium_a.dat").string();
    ProgramState state;
    ScriptedUiHost host({.dataFiles = files, .outputFolder = out.str()});
    TForm1 window(state, host);
    Pick(window, DiffractometerKind::Helmi);
    state.settings.helmi.vanadiumFiles[0] = missing;
    state.settings.helmi.vanadiumOf[0] = 0;
    // The settings were changed directly and not through the dialog, so the summary has to be
    // rebuilt by hand before it can show the vanadium path.
    window.RefreshSummary();
    // True while the summary lists the vanadium path, indented by five spaces. It captures by
    // reference, so the call after the run looks at the rebuilt summary. The check before the run
    // proves that the later false is a change.
    auto normalised = [&] {
        return std::find(state.summary.begin(), state.summary.end(), "     " + missing) !=
               state.summary.end();
    };
    ASSERT_TRUE(normalised());

    // One list of files for each view, in the order in which the two menu items are triggered
    // below.
    host.viewFiles = {{files[0], files[1]}, {files[2]}};
    Click(window, names::ConvertButton);
    // Once the files are being converted, the run has begun the letter's pass.
    auto* bar = Control<QProgressBar>(window, names::ProgressBar);
    // The second condition ends the wait if the run stops before the bar has moved; without it the
    // wait could not succeed in that case.
    test::WaitUntil([&] { return bar->value() > 0 || !window.Running(); });
    window.findChild<QAction*>(names::SampleViewItem)->trigger();
    window.findChild<QAction*>(names::SpectrumPlotItem)->trigger();
    test::WaitUntil([&] { return !window.Running(); });

    EXPECT_NE(window.findChild<QWidget*>(sample_view_names::Window), nullptr);
    EXPECT_NE(window.findChild<QWidget*>(spectrum_plot_names::Window), nullptr);
    ASSERT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(host.completions[0].lines.at(1), "Errors encountered: 1");
    // The failed vanadium file takes the assignment of the letter away. This is read after the run
    // has ended, when the window's thread has applied the change.
    EXPECT_EQ(state.settings.helmi.vanadiumOf[0], NotAssigned);
    EXPECT_FALSE(normalised());  // the parameter list shows the letter without vanadium
}

// Closing the window while a run is going asks first. "Go on converting" (or closing the
// question) leaves the run alone; "Stop and exit" cancels it, and the window closes once it has
// stopped, without a completion message.
TEST(MainWindow, ClosingDuringARunAsksThenCancelsItAndClosesAfterIt) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSample(data.path());
    ProgramState state;
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    // The answers in order: 1 is "Go on converting", -1 is the question closed without a choice, 0
    // is "Stop and exit". The loop below uses up the first two.
    host.answers = {1, -1, 0};
    TForm1 window(state, host);
    window.show();

    Click(window, names::ConvertButton);
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.Running());
    }
    // close() reports false for "Stop and exit" as well, because the window has to stay until the
    // run has stopped. It then closes by itself, without a second request.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(host.questions.size(), 3u);
    EXPECT_EQ(host.questions[0],
              "A conversion is running. Stop it after the files in progress and exit?");
    test::WaitUntil([&] { return !window.Running(); });

    EXPECT_FALSE(window.isVisible());
    // The user has chosen to leave, so no completion box may hold up the exit; the protocol file
    // is written all the same.
    EXPECT_TRUE(host.completions.empty());
    EXPECT_TRUE(std::filesystem::exists(out / "VELDRANOX_protocol.txt"));
    EXPECT_FALSE(std::filesystem::exists(out / "steel_A00.gda"));
}

// A run refused after the dialogs (another run holds the output folder) writes no protocol:
// the last one stays on screen.
TEST(MainWindow, ARefusedRunLeavesTheLastProtocolOnScreen) {
    TempFolder data;
    TempFolder out;
    test::WriteVorkSpectrum(data / "steel.A00", 5);
    ProgramState state;
    state.runMemory.protocol.Append("the last run's protocol");
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = out.str()});
    TForm1 window(state, host);
    // Holds the output folder as another run would, until the end of the test. The dialogs are
    // still answered normally, so the refusal comes after them.
    const FolderLock otherRun(out.str());

    Convert(window);
    EXPECT_EQ(host.warnings, std::vector<std::string>{FolderInUseMessage(out.str())});
    EXPECT_TRUE(host.completions.empty());
    // The memory is checked as well as the screen: a refused run that cleared the protocol without
    // redrawing the view would pass the second check alone.
    EXPECT_EQ(test::ProtocolLines(state.runMemory.protocol),
              std::vector<std::string>{"the last run's protocol"});
    EXPECT_EQ(ShownProtocol(window), std::vector<std::string>{"the last run's protocol"});
}

TEST(MainWindow, WarnsWhenTheProtocolFileCannotBeWritten) {
    TempFolder data;
    test::WriteVorkSpectrum(data / "steel.A00", 5);
    const std::string missing = (data / "no such folder").string();
    ProgramState state;
    ScriptedUiHost host({.dataFiles = {(data / "steel.A00").string()}, .outputFolder = missing});
    TForm1 window(state, host);
    // This entry converts nothing, so no data file can fail first, and the missing folder shows
    // itself when the protocol file is written.
    Pick(window, DiffractometerKind::VorkAfter2011);

    Convert(window);

    ASSERT_EQ(host.completions.size(), 1u);
    EXPECT_EQ(host.completions[0].lines,
              (std::vector<std::string>{"Nothing was converted: the files of the VORK "
                                        "diffractometer after 2011 cannot be converted yet.",
                                        "Output folder: " + missing, "Files written: none"}));
    // The warning comes in addition to the completion box, and gives the full path so that the
    // user can see which folder was at fault.
    EXPECT_EQ(host.warnings, std::vector<std::string>{"The protocol file could not be written:\n" +
                                                      missing + "/VELDRANOX_protocol.txt"});
}

TEST(MainWindow, AboutShowsTheVersion) {
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window(state, host);
    window.findChild<QAction*>(names::AboutItem)->trigger();
    ASSERT_EQ(host.run().messages().size(), 1u);
    // The message has no line end after its last line; one is added so that the split treats that
    // line like the others and lines.back() is the closing sentence.
    std::vector<std::string> lines = test::SplitCrLf(host.run().messages()[0] + "\r\n");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "VELDRANOX ver. " + std::string(ProgramVersion));
    EXPECT_EQ(lines[1], "A data conversion software for the MAUD program");
    EXPECT_EQ(lines[2], "");
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Bug reports: " + std::string(ProgramBugAddress)),
        lines.end());
    EXPECT_EQ(lines.back(), "See help file for the details");
}

// The help document is taken from the program's folder, never from the current folder, where
// a data folder may hold a document of the same name.
TEST(MainWindow, HelpOpensTheProgramsOwnDocumentOnly) {
    TempFolder planted;
    test::WriteBytes(planted / "vdxhelp.doc", "planted");
    const QString own = QDir(QCoreApplication::applicationDirPath()).filePath("vdxhelp.doc");
    // The current folder and a document beside the test program, put back whatever happens.
    struct Restore {
        QString folder = QDir::currentPath();
        QString document;
        ~Restore() {
            QFile::remove(document);
            QDir::setCurrent(folder);
        }
    } restore{QDir::currentPath(), own};
    // Clears a document left beside the test program by an earlier run, so that the first trigger
    // finds none there and the planted one is the sole candidate.
    QFile::remove(own);
    QDir::setCurrent(QString::fromStdString(planted.str()));
    ProgramState state;
    ScriptedUiHost host;
    TForm1 window(state, host);
    QAction* help = window.findChild<QAction*>(names::HelpItem);

    help->trigger();
    EXPECT_TRUE(host.openedDocuments.empty());
    EXPECT_EQ(host.warnings,
              std::vector<std::string>{"The help document vdxhelp.doc is not in the program's "
                                       "folder."});

    // The document appears while the window is open, and the same action must now find it: the
    // file is looked for at each trigger and not once at the start.
    test::WriteBytes(own.toStdString(), "{\\rtf1 help}");
    help->trigger();
    EXPECT_EQ(host.openedDocuments, std::vector<std::string>{own.toStdString()});
    // Still the warning from the first trigger; opening the document successfully adds none.
    EXPECT_EQ(host.warnings.size(), 1u);

    // A document that no program can open is reported too.
    host.desktopOpens = false;
    help->trigger();
    ASSERT_EQ(host.warnings.size(), 2u);
    EXPECT_EQ(host.warnings[1],
              "No program could be found to open the help document " + own.toStdString() + ".");
}

TEST(MainWindow, ExitClosesTheWindow) {
    ProgramState state;
    ScriptedUiHost host;
    // Each round builds a new window on the same state and host, since the first one has been
    // closed. The window is shown first, as one that was not shown would pass the check without
    // closing.
    for (bool viaMenu : {false, true}) {
        TForm1 window(state, host);
        window.show();
        if (viaMenu) {
            window.findChild<QAction*>(names::ExitItem)->trigger();
        } else {
            Click(window, names::ExitButton);
        }
        EXPECT_FALSE(window.isVisible()) << viaMenu;
    }
}

}  // namespace
}  // namespace vdx
