// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/ui_host.h"

// The desktop program's host: Qt file dialogs, message boxes, the desktop's "open" action and
// the user's regional settings.

namespace vdx {

// The layout names of the file dialogs: their object names, by which tests and tools find them.
namespace file_dialog_names {
inline constexpr const char* OpenFile = "OpenDialog1";   // a data file, or a file a window reads
inline constexpr const char* OpenFiles = "OpenDialog2";  // the output folder, or several files
inline constexpr const char* ViewFiles = "ViewFileDialog";
inline constexpr const char* SaveFile = "SaveFileDialog";
}  // namespace file_dialog_names

class QtUiHost final : public UiHost {
  public:
    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override;
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override;
    void ShowMessage(std::string_view text) override;
    std::optional<std::string> BrowseForFolder(std::string_view caption) override;
    // The main window reports a run's progress on its own bar; this sink is never shown.
    ProgressSink& Progress() override { return noProgress_; }
    std::string CurrentTimeText() override;
    std::string CurrentDateText() override;
    char DecimalSeparator() override;

    std::vector<std::string> ChooseRunDataFiles(bool severalFiles, const std::string& startFolder,
                                                std::string_view note) override;
    std::optional<std::string> ChooseOpenFile(std::string_view title,
                                              std::string_view filter) override;
    std::vector<std::string> ChooseOpenFiles(std::string_view title) override;
    void ShowError(std::string_view text) override;
    void ShowWarning(std::string_view text) override;
    CompletionChoice ShowCompletionBox(const CompletionBox& box) override;
    [[nodiscard]] bool OpenDocument(const std::string& path) override;
    std::vector<std::string> ChooseFilesToView(std::string_view title, bool several,
                                               const std::string& startFolder) override;
    std::optional<std::string> ChooseSaveFile(std::string_view title, std::string_view filter,
                                              const std::string& suggestedPath) override;
    int AskWithButtons(std::string_view text, const std::vector<std::string>& buttons) override;

  private:
    NullProgress noProgress_;
};

}  // namespace vdx
