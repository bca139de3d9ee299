#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run.h"

// What the windows need from their surroundings beyond a run's dialogs: the file choosers of
// the set-up dialogs and the sum window, the error and warning boxes and the desktop's "open"
// action. The desktop program answers with Qt dialogs (QtUiHost); widget tests answer from a
// script, so no modal dialog ever waits in a test.

namespace vdx {

class UiHost : public RunHost {
  public:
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
    // Asks the desktop to open a document with its usual program. The outcome is not checked.
    virtual void OpenDocument(const std::string& path) = 0;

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
