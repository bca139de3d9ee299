// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "ui/ui_host.h"

namespace vdx {

// A UiHost for the programs that drive the windows without a user (the windows' benchmarks,
// the screenshot tool): the run's dialogs answer `dataFile` and `outputFolder` (nothing when
// they are empty), every other dialog is cancelled and every box closed at once, and the
// clock stands still. A program overrides the answers it needs otherwise.
class UnattendedUiHost : public UiHost {
  public:
    std::string dataFile;
    std::string outputFolder;

    std::vector<std::string> ChooseDataFiles(bool, const std::string&) override {
        if (dataFile.empty()) return {};
        return {dataFile};
    }
    std::vector<std::string> ChooseRunDataFiles(bool several, const std::string& start,
                                                std::string_view) override {
        return ChooseDataFiles(several, start);
    }
    std::optional<std::string> ChooseOutputFolder(const std::string&) override {
        if (outputFolder.empty()) return std::nullopt;
        return outputFolder;
    }
    void ShowMessage(std::string_view) override {}
    std::optional<std::string> BrowseForFolder(std::string_view) override { return {}; }
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override { return "12:00:00"; }
    std::string CurrentDateText() override { return "22.12.2026"; }
    char DecimalSeparator() override { return '.'; }
    std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::vector<std::string> ChooseOpenFiles(std::string_view) override { return {}; }
    void ShowError(std::string_view) override {}
    void ShowWarning(std::string_view) override {}
    CompletionChoice ShowCompletionBox(const CompletionBox&) override {
        return CompletionChoice::Close;
    }
    bool OpenDocument(const std::string&) override { return true; }
    std::vector<std::string> ChooseFilesToView(std::string_view, bool,
                                               const std::string&) override {
        return {};
    }
    std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view,
                                              const std::string&) override {
        return std::nullopt;
    }
    int AskWithButtons(std::string_view, const std::vector<std::string>&) override { return -1; }

  private:
    NullProgress progress_;
};

}  // namespace vdx
