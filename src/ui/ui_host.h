// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"

// What the windows need from their surroundings beyond a run's dialogs: the file choosers of
// the set-up dialogs and the sum window, the message boxes and the desktop's "open" action.
// The desktop program answers with Qt dialogs (QtUiHost); widget tests answer from a script,
// so no modal dialog ever waits in a test.

namespace vdx {

// The box that ends a conversion run or a summation: its figures and what the user may look
// at next.
struct CompletionBox {
    std::vector<std::string> lines;  // the message, one a line
    bool warns = false;              // something went wrong: shown as a warning
    bool offersFirstError = false;   // with the button "Show first error"
};

// The button that closed a completion box.
enum class CompletionChoice { Close, OpenFolder, ShowFirstError };

class UiHost : public RunHost {
  public:
    // The run's data-file dialog as RunHost::ChooseDataFiles, with a note on what to choose
    // shown beside the file types ("Any one file of the sample is enough"); an empty note
    // shows none.
    virtual std::vector<std::string> ChooseRunDataFiles(bool severalFiles,
                                                        const std::string& startFolder,
                                                        std::string_view note) = 0;
    // A file-open dialog for one existing file, with a Qt name filter such as
    // "VORK protocol files (*.txt)", or a text to show and its patterns apart, as in
    // "Script files (*.py, *.txt)|*.py;*.txt"; an empty filter shows every file. Returns the
    // path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(std::string_view title,
                                                      std::string_view filter) = 0;
    // A file-open dialog for one or several existing files, any type. Returns the paths in
    // the order the dialog gives them, or none when cancelled.
    virtual std::vector<std::string> ChooseOpenFiles(std::string_view title) = 0;
    // The standard error box; returns when the user has closed it.
    virtual void ShowError(std::string_view text) = 0;
    // A warning box; returns when the user has closed it.
    virtual void ShowWarning(std::string_view text) = 0;
    // The completion box with the buttons "OK" and "Open folder" (and "Show first error" when
    // offered); returns the one the user pressed, Close for OK or the close box.
    virtual CompletionChoice ShowCompletionBox(const CompletionBox& box) = 0;
    // Asks the desktop to open a document or a folder with its usual program. Returns false
    // when the desktop has no program for it.
    [[nodiscard]] virtual bool OpenDocument(const std::string& path) = 0;

    // The views' file-open dialog, titled `title`, for one or (with `several`) several
    // existing files, opened in `startFolder` when that is not empty. Returns the paths, none
    // when cancelled.
    virtual std::vector<std::string> ChooseFilesToView(std::string_view title, bool several,
                                                       const std::string& startFolder) = 0;
    // A file-save dialog with a Qt name filter such as "PNG image (*.png);;SVG image (*.svg)",
    // opened on `suggestedPath`; it asks before replacing a file. Returns the path, or nothing
    // when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(std::string_view title,
                                                      std::string_view filter,
                                                      const std::string& suggestedPath) = 0;
    // A message box with `text` and one button per caption, the first the default and the
    // last the one the Escape key presses. Returns the index of the button pressed, or -1.
    virtual int AskWithButtons(std::string_view text, const std::vector<std::string>& buttons) = 0;
};

}  // namespace vdx
