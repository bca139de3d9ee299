// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <QWidget>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "ui/ui_host.h"

class QDialog;
class QScreen;

// What the widget tests share: a UiHost that answers from a script, a way to see which modal
// dialog an action opens without ever waiting on it, and small VORK input files.

namespace vdx::test {

class ScriptedUiHost final : public UiHost {
  public:
    explicit ScriptedUiHost(HostScript script = {}) : run_(std::move(script)) {}

    ScriptedHost& run() { return run_; }

    // Answers of the windows' one-file choosers, taken in order; nothing means cancelled.
    std::deque<std::optional<std::string>> openFiles;
    std::vector<std::string> openFileTitles;
    std::vector<std::string> openFileFilters;
    // Answers of the several-files chooser, taken in order; an empty list means cancelled.
    std::deque<std::vector<std::string>> openFileSets;
    std::vector<std::string> openFileSetTitles;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // The completion boxes shown, and the buttons that close them, taken in order (OK when
    // none is left).
    std::vector<CompletionBox> completions;
    std::deque<CompletionChoice> completionChoices;
    // What the desktop was asked to open, and whether it has a program for it.
    std::vector<std::string> openedDocuments;
    bool desktopOpens = true;
    // The notes the run's data-file dialog showed, one per dialog.
    std::vector<std::string> dataFileNotes;
    // Answers of the views' file chooser, taken in order; an empty list means cancelled.
    std::deque<std::vector<std::string>> viewFiles;
    std::vector<std::string> viewFileStarts;
    // Answers of the save dialog, taken in order; nothing means cancelled.
    std::deque<std::optional<std::string>> saveFiles;
    std::vector<std::string> saveSuggestions;
    // Answers of the message boxes with buttons, taken in order; -1 (closed) when none is left.
    std::deque<int> answers;
    std::vector<std::string> questions;

    std::vector<std::string> ChooseDataFiles(bool several, const std::string& start) override {
        return run_.ChooseDataFiles(several, start);
    }
    std::vector<std::string> ChooseRunDataFiles(bool several, const std::string& start,
                                                std::string_view note) override {
        dataFileNotes.emplace_back(note);
        return run_.ChooseDataFiles(several, start);
    }
    std::optional<std::string> ChooseOutputFolder(const std::string& start) override {
        return run_.ChooseOutputFolder(start);
    }
    void ShowMessage(std::string_view text) override { run_.ShowMessage(text); }
    std::optional<std::string> BrowseForFolder(std::string_view caption) override {
        return run_.BrowseForFolder(caption);
    }
    ProgressSink& Progress() override { return run_.Progress(); }
    std::string CurrentTimeText() override { return run_.CurrentTimeText(); }
    std::string CurrentDateText() override { return run_.CurrentDateText(); }
    char DecimalSeparator() override { return run_.DecimalSeparator(); }

    std::optional<std::string> ChooseOpenFile(std::string_view title,
                                              std::string_view filter) override;
    std::vector<std::string> ChooseOpenFiles(std::string_view title) override;
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    CompletionChoice ShowCompletionBox(const CompletionBox& box) override;
    bool OpenDocument(const std::string& path) override {
        openedDocuments.push_back(path);
        return desktopOpens;
    }
    std::vector<std::string> ChooseFilesToView(std::string_view title, bool several,
                                               const std::string& startFolder) override;
    std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter,
                                              const std::string& suggestedPath) override;
    int AskWithButtons(std::string_view text, const std::vector<std::string>& buttons) override;

  private:
    ScriptedHost run_;
};

// Runs `action`. When it opens a modal dialog, `inside` is called with it (by default it is
// rejected) and the dialog's object name returned; when it opens none, nothing is returned.
// `inside` must close the dialog.
std::optional<QString> ModalOpenedBy(const std::function<void()>& action,
                                     const std::function<void(QDialog&)>& inside = {});

// Spins the event loop until `done` returns true, for at most 20 s (a failure then). The
// windows' runs and sums work on threads of their own while their window stays responsive.
void WaitUntil(const std::function<bool()>& done);

// A VORK original spectrum file: 3100 big-endian channels all holding `count`.
void WriteVorkSpectrum(const std::filesystem::path& path, int count);
// All 19 x 72 spectra of sample `name` in `folder`.
void WriteVorkSample(const std::filesystem::path& folder, const std::string& name = "steel");

// The control called `name` inside `window`; a missing control fails the test.
template <typename Widget = QWidget>
Widget* Control(QObject& window, const char* name) {
    auto* control = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Replaces the text of an edit or spin edit by typing, as the user would.
void Retype(QWidget& field, const char* keys);
// Takes the focus from `field` as the Tab key would, which settles what was typed into it.
void LeaveField(QWidget& field);

// The offscreen screen with the room of a 1366 x 768 laptop screen at 125 % scaling, beside the
// large one the windows open on (ui_test_main.cpp).
QScreen* LaptopScreen();

// The caption a control shows (a group box's title, else its text), without the marks of its
// mnemonic: "&Apply and close" shows as "Apply and close".
QString ShownCaption(const QWidget& control);

// What a keyboard and a screen reader find in `window`, over its named controls (those with an
// object name), hidden ones included:
// - the mnemonics (Alt+letter) given twice, as "x: Button1, Button3", and the named buttons,
//   check boxes and radio buttons without one, other than those in `withoutMnemonic`;
std::vector<std::string> MnemonicClashes(QWidget& window);
std::vector<std::string> ButtonsWithoutMnemonic(
    QWidget& window, const std::vector<std::string>& withoutMnemonic = {});
// - the controls a screen reader would name with nothing, or with the name of another
//   control, as "Name: Control1, Control2".
std::vector<std::string> UnnamedOrSameNamed(QWidget& window);

// The lines of a widget's plain text.
std::vector<std::string> TextLines(const QString& text);

}  // namespace vdx::test
