#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/run.h"

// What the windows need from their surroundings beyond a run's dialogs: the set-up dialogs'
// file choosers, the error and warning boxes and the desktop's "open" action. The desktop
// program answers with Qt dialogs (QtUiHost); widget tests answer from a script, so no modal
// dialog ever waits in a test.

namespace vdx {

class UiHost : public RunHost {
  public:
    // A file-open dialog for one existing file, with a Qt name filter such as
    // "VORK protocol files (*.txt)". Returns the path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(std::string_view title,
                                                      std::string_view filter) = 0;
    // The standard error box; returns when the user has closed it.
    virtual void ShowError(std::string_view text) = 0;
    // A warning box; returns when the user has closed it.
    virtual void ShowWarning(std::string_view text) = 0;
    // Asks the desktop to open a document with its usual program. The outcome is not checked.
    virtual void OpenDocument(const std::string& path) = 0;
};

}  // namespace vdx
