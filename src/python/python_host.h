// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/progress.h"
#include "core/run.h"

// The Python module's side of a run: the dialogs are answered from the function's arguments,
// as the command-line tool answers them from its options, and progress goes to a callback.

namespace vdx::python {

namespace py = pybind11;

// Calls `callback(done, total)` at the start and after every step. The work runs without the
// interpreter's lock; each call takes it for as long as the callback runs. When the callback
// raises, it is not called again, and the exception is raised once the work is done (the run
// itself cannot be stopped half-way: its files are written whole or not at all).
class CallbackProgress final : public ProgressSink {
  public:
    explicit CallbackProgress(py::object callback);
    void Start(std::int64_t maximum) override;
    void Step() override;
    // Raises the callback's exception, if it raised one. Call with the lock held.
    void RaiseIfFailed();

  private:
    void Report();
    py::object callback_;  // None: no callback
    std::int64_t maximum_ = 0;
    std::int64_t position_ = 0;
    std::optional<py::error_already_set> failure_;
};

class PythonRunHost final : public RunHost {
  public:
    PythonRunHost(std::vector<std::string> dataFiles, std::optional<std::string> outputFolder,
                  ProgressSink& progress);

    std::vector<std::string> ChooseDataFiles(bool severalFiles,
                                             const std::string& startFolder) override;
    std::optional<std::string> ChooseOutputFolder(const std::string& startFolder) override;
    // The completion message: the caller has returned by the time anyone could read it.
    void ShowMessage(std::string_view) override {}
    std::optional<std::string> BrowseForFolder(std::string_view) override { return std::nullopt; }
    ProgressSink& Progress() override { return progress_; }
    std::string CurrentTimeText() override;
    std::string CurrentDateText() override;
    char DecimalSeparator() override { return decimalSeparator_; }

  private:
    std::vector<std::string> dataFiles_;
    std::optional<std::string> outputFolder_;
    ProgressSink& progress_;
    char decimalSeparator_;
};

}  // namespace vdx::python
