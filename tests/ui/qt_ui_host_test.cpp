// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ui/qt_ui_host.h"
#include "widget_test_support.h"

namespace vdx {
namespace {

using test::TempFolder;

// The real file dialogs, closed from inside their modal loop: what they show and answer.
TEST(QtUiHost, OneFileChooserShowsItsFilterAsWritten) {
    // The text before the bar is the caption and the patterns after it are separated by
    // semicolons. Qt reads the last bracketed group as patterns separated by blanks, so
    // "*.py;*.txt" has to arrive as "(*.py *.txt)" behind the caption. A filter without a bar is
    // already in Qt's form and passes unchanged.
    struct Case {
        const char* filter;
        QStringList nameFilters;  // what the dialog filters with
        QString shown;            // what the user reads in its file-type list
    } cases[] = {
        {"Script files (*.py, *.txt)|*.py;*.txt",
         {"Script files (*.py, *.txt) (*.py *.txt)"},
         "Script files (*.py, *.txt)"},
        {"VORK protocol files (*.txt)",
         {"VORK protocol files (*.txt)"},
         "VORK protocol files (*.txt)"},
    };
    TempFolder folder;
    // The file has to exist, because a dialog in ExistingFile mode does not accept a name that is
    // not on disk.
    const std::string script = (folder / "helmi_setup.py").string();
    test::WriteBytes(script, "#Detectors:\r\n");
    QtUiHost host;
    for (const Case& c : cases) {
        // Starts without a value, so the comparison with the script's path at the end can hold
        // only if the chooser returned it.
        std::optional<std::string> chosen;
        // The first lambda blocks in the dialog's modal loop and the second runs inside that loop,
        // so the second has to close the dialog before the call can return.
        const std::optional<QString> opened = test::ModalOpenedBy(
            [&] { chosen = host.ChooseOpenFile("Select script (.py or .txt)", c.filter); },
            [&](QDialog& dialog) {
                // The cast is unchecked: it relies on the chooser opening a QFileDialog and no
                // other kind of dialog.
                auto& files = static_cast<QFileDialog&>(dialog);
                EXPECT_EQ(files.windowTitle(), "Select script (.py or .txt)") << c.filter;
                EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile) << c.filter;
                EXPECT_EQ(files.nameFilters(), c.nameFilters) << c.filter;
                // This is the object name Qt gives the file-type list of its own widget dialog. A
                // native dialog of the platform has no such child.
                auto* types = files.findChild<QComboBox*>("fileTypeCombo");
                ASSERT_NE(types, nullptr);
                EXPECT_EQ(types->currentText(), c.shown) << c.filter;
                // Accepting takes the name selected at that moment, so the selection comes first.
                files.selectFile(QString::fromStdString(script));
                dialog.accept();  // the file dialog's own accept, through its base
            });
        EXPECT_EQ(opened, QString(file_dialog_names::OpenFile)) << c.filter;
        EXPECT_EQ(chosen, script) << c.filter;
    }
}

TEST(QtUiHost, SeveralFilesChooserTakesAnyFileAndMayBeCancelled) {
    QtUiHost host;
    // Filled beforehand, so that an empty list at the end shows that cancelling returned an empty
    // result and did not just leave the variable alone.
    std::vector<std::string> chosen = {"left over"};
    const std::optional<QString> opened =
        test::ModalOpenedBy([&] { chosen = host.ChooseOpenFiles("Select vanadium spectra"); },
                            [](QDialog& dialog) {
                                auto& files = static_cast<QFileDialog&>(dialog);
                                EXPECT_EQ(files.windowTitle(), "Select vanadium spectra");
                                EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFiles);
                                // The caller passes no filter here, and the chooser offers all
                                // files by itself.
                                EXPECT_EQ(files.nameFilters(), QStringList{"All Files (*)"});
                                files.reject();
                            });
    EXPECT_EQ(opened, QString(file_dialog_names::OpenFiles));
    EXPECT_TRUE(chosen.empty());
}

// The data-file dialog of a VORK sample run says that any one file will do, and lets every
// file through.
TEST(QtUiHost, DataFileDialogShowsItsNote) {
    // The note travels as the caption of the one name filter, with "*" as its pattern. The type
    // list then shows the note without the pattern, and no file is hidden.
    QtUiHost host;
    test::ModalOpenedBy(
        [&] { (void)host.ChooseRunDataFiles(false, {}, "Any one file of the sample is enough"); },
        [](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            EXPECT_EQ(files.windowTitle(), "Select data file/files to convert");
            EXPECT_EQ(files.nameFilters(), QStringList{"Any one file of the sample is enough (*)"});
            auto* types = files.findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            EXPECT_EQ(types->currentText(), "Any one file of the sample is enough");
            files.reject();
        });
}

// The completion box: its lines, its buttons, and which one closed it.
TEST(QtUiHost, CompletionBoxTellsWhichButtonClosedIt) {
    struct Case {
        bool offersFirstError;
        // The cases with a button find it by this caption. A null pointer selects the Escape
        // branch, which has to give the same choice as "OK".
        const char* pressed;  // nothing: closed by Escape
        CompletionChoice choice;
        QStringList buttons;
    } cases[] = {
        {true,
         "Show first error",
         CompletionChoice::ShowFirstError,
         {"OK", "Open folder", "Show first error"}},
        {true,
         "Open folder",
         CompletionChoice::OpenFolder,
         {"OK", "Open folder", "Show first error"}},
        {false, "OK", CompletionChoice::Close, {"OK", "Open folder"}},
        {false, nullptr, CompletionChoice::Close, {"OK", "Open folder"}},
    };
    QtUiHost host;
    for (const Case& c : cases) {
        // The same flag drives the warning look and the third button, so the cases without "Show
        // first error" also cover the box that does not warn.
        const CompletionBox box{.lines = {"Data conversion is completed!", "Errors encountered: 3"},
                                .warns = c.offersFirstError,
                                .offersFirstError = c.offersFirstError};
        CompletionChoice choice{};
        test::ModalOpenedBy([&] { choice = host.ShowCompletionBox(box); },
                            [&](QDialog& dialog) {
                                auto& message = static_cast<QMessageBox&>(dialog);
                                // The box joins its lines with line breaks into a single message
                                // text.
                                EXPECT_EQ(message.text(),
                                          "Data conversion is completed!\nErrors encountered: 3");
                                QStringList captions;
                                QAbstractButton* pressed = nullptr;
                                for (QAbstractButton* button : message.buttons()) {
                                    // An ampersand in a button text marks the keyboard shortcut
                                    // and is not part of what the user reads, so it is removed
                                    // before comparing.
                                    captions << button->text().remove('&');
                                    if (c.pressed != nullptr && captions.back() == c.pressed) {
                                        pressed = button;
                                    }
                                }
                                // The order of a message box's buttons depends on the platform's
                                // style. Both lists are sorted so that the comparison is about
                                // which buttons there are, not where they stand.
                                captions.sort();
                                QStringList expected = c.buttons;
                                expected.sort();
                                EXPECT_EQ(captions, expected);
                                // Either way ends the modal loop, after which ShowCompletionBox
                                // returns the choice checked below.
                                if (pressed != nullptr) {
                                    pressed->click();
                                } else {
                                    QTest::keyClick(&message, Qt::Key_Escape);
                                }
                            });
        EXPECT_EQ(choice, c.choice) << (c.pressed != nullptr ? c.pressed : "Escape");
    }
}

}  // namespace
}  // namespace vdx
